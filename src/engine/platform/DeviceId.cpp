#include "engine/platform/DeviceId.h"

#include <cctype>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

DeviceId::DeviceId(std::shared_ptr<Preferences> preferences, std::function<std::string()> generate,
                   std::string mirrorPath)
    : mPreferences(std::move(preferences)), mMirrorPath(std::move(mirrorPath)),
      mGenerate(generate ? std::move(generate) : NewUuidV4) {}

const std::string& DeviceId::Get() {
    if (!mCached.empty()) return mCached;
    std::optional<std::string> mirrored;
    if (!mMirrorPath.empty()) {
        mirrored = AtomicFile::Read(mMirrorPath);
        if (mirrored && !IsUuid(*mirrored)) mirrored.reset();
    }
    if (mPreferences) mCached = mPreferences->GetString(kPreferenceKey);
    if (!mCached.empty()) {
        if (!mMirrorPath.empty() && mirrored != mCached) WriteMirror(mCached);
        return mCached;
    }
    if (mirrored) {
        // The preferences lost the id (a damaged file): the saves are still scrambled with the old one.
        mCached = *mirrored;
        Log::Warning("device id: restored from ", mMirrorPath, " (the preferences had lost it)");
        if (mPreferences) {
            mPreferences->SetString(kPreferenceKey, mCached);
            if (!mPreferences->Save()) Log::Error("device id: could not save the restored id");
        }
        return mCached;
    }
    std::string id = mGenerate();
    if (id.empty()) id = NewUuidV4(); // the id scrambles save files: it is never empty
    mCached = id;
    if (mPreferences) {
        mPreferences->SetString(kPreferenceKey, id);
        if (!mPreferences->Save()) Log::Error("device id: could not save the new id");
    }
    WriteMirror(id);
    return mCached;
}

void DeviceId::WriteMirror(const std::string& id) {
    if (mMirrorPath.empty()) return;
    std::string error;
    if (!AtomicFile::Write(mMirrorPath, id, &error)) Log::Error("device id: could not write ", mMirrorPath, ": ", error);
}

std::string DeviceId::NewUuidV4() {
    std::random_device rd;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t r = rd();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    return UuidV4FromBytes(bytes);
}

std::string DeviceId::UuidV4FromBytes(std::array<uint8_t, 16> b) {
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 0x0F]);
    }
    return out;
}

bool DeviceId::IsUuid(const std::string& t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

} // namespace engine
