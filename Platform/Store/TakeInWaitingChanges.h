#pragma once
// Puts the changes a previous run left waiting (WaitingChanges.h) into the open store, then
// removes their file. Each batch lands once: the batches are written in one transaction that
// also records the last one taken in (Z_METADATA), and a start cut short after that commit,
// before the file was removed, skips them the next time.
//
// Row ids belong to the file a batch names: when the store is another file (the one the batch
// was made against was found damaged and replaced meanwhile), changed rows become new rows and
// deletions are dropped, as a context does when it starts over in a new file. Entities and
// attributes the model no longer has are left out.
//
// Throws StoreError when the store cannot take them now (busy: the file stays for the next
// try). A file of waiting changes that cannot be read now for another reason is left for the
// next start, with a line on stderr.

namespace store {

class PersistentStore;

void takeInWaitingChanges(PersistentStore& store);

}  // namespace store
