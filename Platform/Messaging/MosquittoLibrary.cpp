/*
 * Resolves each libmosquitto entry point the client uses when it is first needed, and ends the
 * process if any is missing. mosquittoLibrary keeps the filled table in a function-local static,
 * so loading and lib_init happen once even when several threads ask first.
 */
#include "Platform/Messaging/MosquittoLibrary.h"

#include <cstdio>
#include <cstdlib>

#include "Platform/Foundation/SharedLibrary.h"

namespace im {

namespace {

MosquittoLibrary load() {
    MosquittoLibrary m;
    // Static, so the library handle lives for the rest of the process, past load(), together with
    // every pointer resolved from it.
    static fnd::SharedLibrary library("libmosquitto.so.1");
    // The && chain stops at the first name that cannot be resolved, leaving the later pointers
    // null; the abort below keeps any caller from seeing such a partial table.
    bool loaded = library.loaded() &&
                  library.resolve("mosquitto_connect_bind_async", m.connect_bind_async) &&
                  library.resolve("mosquitto_connect_bind_v5", m.connect_bind_v5) &&
                  library.resolve("mosquitto_connect_v5_callback_set", m.connect_v5_callback_set) &&
                  library.resolve("mosquitto_destroy", m.destroy) &&
                  library.resolve("mosquitto_disconnect", m.disconnect) &&
                  library.resolve("mosquitto_disconnect_v5_callback_set", m.disconnect_v5_callback_set) &&
                  library.resolve("mosquitto_int_option", m.int_option) &&
                  library.resolve("mosquitto_lib_init", m.lib_init) &&
                  library.resolve("mosquitto_loop", m.loop) &&
                  library.resolve("mosquitto_message_v5_callback_set", m.message_v5_callback_set) &&
                  library.resolve("mosquitto_new", m.create) &&
                  library.resolve("mosquitto_property_add_int32", m.property_add_int32) &&
                  library.resolve("mosquitto_property_free_all", m.property_free_all) &&
                  library.resolve("mosquitto_publish", m.publish) &&
                  library.resolve("mosquitto_publish_v5_callback_set", m.publish_v5_callback_set) &&
                  library.resolve("mosquitto_reconnect_async", m.reconnect_async) &&
                  library.resolve("mosquitto_subscribe_multiple", m.subscribe_multiple) &&
                  library.resolve("mosquitto_subscribe_v5_callback_set", m.subscribe_v5_callback_set) &&
                  library.resolve("mosquitto_threaded_set", m.threaded_set) &&
                  library.resolve("mosquitto_tls_insecure_set", m.tls_insecure_set) &&
                  library.resolve("mosquitto_tls_opts_set", m.tls_opts_set) &&
                  library.resolve("mosquitto_tls_set", m.tls_set) &&
                  library.resolve("mosquitto_unsubscribe", m.unsubscribe) &&
                  library.resolve("mosquitto_username_pw_set", m.username_pw_set) &&
                  library.resolve("mosquitto_validate_utf8", m.validate_utf8);
    if (!loaded) {
        // As a library missing at start would: no message can be sent or received without it.
        std::fprintf(stderr, "im: libmosquitto could not be loaded (install libmosquitto1): %s\n", library.error().c_str());
        std::abort();
    }
    // lib_init runs once, before any handle is created, because load() runs only through the
    // static in mosquittoLibrary.
    m.lib_init();
    return m;
}

}  // namespace

const MosquittoLibrary& mosquittoLibrary() {
    // A function-local static is initialised once even under concurrent calls; a second caller
    // waits until load() returns.
    static const MosquittoLibrary library = load();
    return library;
}

}  // namespace im
