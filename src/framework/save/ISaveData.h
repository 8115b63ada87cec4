#pragma once
// A saved block: the owner of some persistent state, registered with the save manager under a save key.
#include <string>

#include "engine/data/Json.h"

namespace KFramework {

class ISaveData {
public:
    virtual ~ISaveData() = default;

    // The block's record, as the JSON the manager writes (engine::ToJson of the record).
    virtual engine::Json GetData() = 0;
    // The same as compact text; the manager writes this. A block with a record overrides it with
    // engine::ToJsonText(record), which writes the text straight from the record.
    virtual std::string GetDataText() { return engine::DumpJson(GetData()); }
    // The JSON text stored under the block's key; empty text means nothing was stored (first run, missing
    // or unreadable file): the block builds its defaults.
    virtual void SetData(const std::string& data) = 0;
    // After every block of the loaded sets had its SetData.
    virtual void OnAllDataLoaded() = 0;
    // Registers the block with the save manager.
    virtual void RegisterSaveData() = 0;

    // Set by the block whenever its record changes; cleared by the manager once the block was written.
    virtual bool DataChanged() const { return mDataChanged; }
    virtual void SetDataChanged(bool changed) { mDataChanged = changed; }

private:
    bool mDataChanged = false;
};

} // namespace KFramework
