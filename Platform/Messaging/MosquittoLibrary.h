#pragma once
// libmosquitto (and the TLS libraries it brings) is loaded the first time a connection is made
// or an id is checked, not by the loader before main(): a start of the app does not pay for it.

#include <mosquitto.h>

namespace im {

struct MosquittoLibrary {
    decltype(&mosquitto_connect_bind_async) connect_bind_async = nullptr;
    decltype(&mosquitto_connect_bind_v5) connect_bind_v5 = nullptr;
    decltype(&mosquitto_connect_v5_callback_set) connect_v5_callback_set = nullptr;
    decltype(&mosquitto_destroy) destroy = nullptr;
    decltype(&mosquitto_disconnect) disconnect = nullptr;
    decltype(&mosquitto_disconnect_v5_callback_set) disconnect_v5_callback_set = nullptr;
    decltype(&mosquitto_int_option) int_option = nullptr;
    decltype(&mosquitto_lib_init) lib_init = nullptr;
    decltype(&mosquitto_loop) loop = nullptr;
    decltype(&mosquitto_message_v5_callback_set) message_v5_callback_set = nullptr;
    decltype(&mosquitto_new) create = nullptr;
    decltype(&mosquitto_property_add_int32) property_add_int32 = nullptr;
    decltype(&mosquitto_property_free_all) property_free_all = nullptr;
    decltype(&mosquitto_publish) publish = nullptr;
    decltype(&mosquitto_publish_v5_callback_set) publish_v5_callback_set = nullptr;
    decltype(&mosquitto_reconnect_async) reconnect_async = nullptr;
    decltype(&mosquitto_subscribe_multiple) subscribe_multiple = nullptr;
    decltype(&mosquitto_subscribe_v5_callback_set) subscribe_v5_callback_set = nullptr;
    decltype(&mosquitto_threaded_set) threaded_set = nullptr;
    decltype(&mosquitto_tls_insecure_set) tls_insecure_set = nullptr;
    decltype(&mosquitto_tls_opts_set) tls_opts_set = nullptr;
    decltype(&mosquitto_tls_set) tls_set = nullptr;
    decltype(&mosquitto_unsubscribe) unsubscribe = nullptr;
    decltype(&mosquitto_username_pw_set) username_pw_set = nullptr;
    decltype(&mosquitto_validate_utf8) validate_utf8 = nullptr;
};

// Loaded and initialised once (thread-safe); a missing library ends the process, as it would
// at start.
const MosquittoLibrary& mosquittoLibrary();

}  // namespace im
