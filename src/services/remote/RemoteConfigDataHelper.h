/*
 * Holds one engine::CloudValue and passes each reading on to it, so the conversions stay those of
 * the service.
 */
#pragma once
// One remote value and its source, with the service's own readings of it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/CloudServices.h"

class RemoteConfigDataHelper {
public:
    explicit RemoteConfigDataHelper(engine::CloudValue value) : mValue(std::move(value)) {}

    engine::eCloudValueSource Source() const { return mValue.source; }
    bool GetBooleanValue() const { return mValue.BooleanValue(); }
    std::vector<uint8_t> GetByteArrayValue() const { return mValue.ByteArrayValue(); }
    double GetDoubleValue() const { return mValue.DoubleValue(); }
    int64_t GetLongValue() const { return mValue.LongValue(); }
    // Use or copy the text while this helper lives; the ones from CloudRemoteConfig::GetValue last
    // only as long as the optional holding them.
    const std::string& GetStringValue() const { return mValue.StringValue(); }

private:
    engine::CloudValue mValue;
};
