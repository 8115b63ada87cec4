/*
 * Keeps one stable id for the device in two places, the preferences and a mirror file, and settles
 * what to do when they disagree or fail. Get does the work once: it reads both copies, drops
 * damaged ones, picks a winner, repairs the other copy and caches the result. Later calls return
 * the cache until ClearCache. The save check must be set before the first Get, or conflicts and
 * losses are settled without asking the saves.
 */
#include "engine/platform/DeviceId.h"

#include <cctype>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

// An empty generator falls back to NewUuidV4, so mGenerate can be called without a check.
DeviceId::DeviceId(std::shared_ptr<Preferences> preferences, std::function<std::string()> generate,
                   std::string mirrorPath)
    : mPreferences(std::move(preferences)), mMirrorPath(std::move(mirrorPath)),
      mGenerate(generate ? std::move(generate) : NewUuidV4) {}

const std::string& DeviceId::Get() {
    if (!mCached.empty()) return mCached;
    std::string stored = mPreferences ? mPreferences->GetString(kPreferenceKey) : std::string();
    // A damaged value is then treated as absent, but the flag is kept for the log messages below.
    const bool storedDamaged = !stored.empty() && !IsPlausible(stored);
    if (storedDamaged) stored.clear();

    std::string mirrored;
    bool mirrorDamaged = false;
    if (!mMirrorPath.empty()) {
        std::string error;
        if (auto text = AtomicFile::Read(mMirrorPath, &error)) {
            mirrored = *text;
            while (!mirrored.empty() && std::isspace(static_cast<unsigned char>(mirrored.back()))) mirrored.pop_back();
            if (!IsPlausible(mirrored)) {
                mirrored.clear();
                mirrorDamaged = true;
            }
        } else if (!error.empty()) {
            // No text and no error counts as a missing file; an error text means it could not be
            // read.
            mirrorDamaged = true;
        }
    }

    if (!stored.empty() && !mirrored.empty() && stored != mirrored) {
        // One of them was replaced (a restored backup, a hand edit): the saves know which is theirs.
        const bool storedOpens = mSaveCheck.opensSaves && mSaveCheck.opensSaves(stored);
        // The preferences' id is tried first and wins if it opens the saves; the mirror is asked
        // only after that fails. With no opensSaves set, both are false and the preferences win.
        const bool mirrorOpens = !storedOpens && mSaveCheck.opensSaves && mSaveCheck.opensSaves(mirrored);
        if (mirrorOpens) {
            mCached = mirrored;
            WritePreference(mCached, "took the mirror file's id, which opens the saves, over the preferences' one");
        } else {
            mCached = stored;
            WriteMirror(mCached);
            Log::Warning("device id: the preferences and ", mMirrorPath, " held different ids; kept the preferences' one (",
                         storedOpens ? "it opens the saves" : "neither opens a save", ") and wrote it to the mirror file");
        }
        return mCached;
    }
    if (!stored.empty()) {
        mCached = stored;
        // When both copies agree, nothing is written.
        if (!mMirrorPath.empty() && mirrored.empty()) {
            WriteMirror(mCached);
            Log::Warning("device id: ", mMirrorPath, mirrorDamaged ? " was damaged" : " was missing",
                         "; written again from the preferences");
        }
        return mCached;
    }
    if (!mirrored.empty()) {
        // The preferences lost the id (a damaged file): the saves are still scrambled with the old one.
        mCached = mirrored;
        WritePreference(mCached, storedDamaged ? "the preferences held a damaged id; restored it from the mirror file"
                                               : "the preferences had lost it; restored it from the mirror file");
        return mCached;
    }
    if (mSaveCheck.recoverFromSaves) {
        std::string recovered = mSaveCheck.recoverFromSaves();
        // The recovered id passes the same test as a stored one, so an empty or garbled result
        // leads on to a new id.
        if (IsPlausible(recovered)) {
            mCached = recovered;
            WritePreference(mCached, "both copies were lost; recovered it from the saves");
            WriteMirror(mCached);
            return mCached;
        }
    }
    std::string id = mGenerate();
    if (id.empty()) id = NewUuidV4(); // the id scrambles save files: it is never empty
    mCached = id;
    if (mPreferences) {
        mPreferences->SetString(kPreferenceKey, id);
        if (!mPreferences->Save()) Log::Error("device id: could not save the new id");
    }
    // Both copies are written before the id is returned, so saves scrambled with it can be read
    // after a restart.
    WriteMirror(id);
    // Quiet on a normal first run, where the copies are merely absent.
    if (storedDamaged || mirrorDamaged) Log::Warning("device id: every copy was damaged and no save gave it back; made a new one");
    return mCached;
}

void DeviceId::WritePreference(const std::string& id, const char* why) {
    Log::Warning("device id: ", why);
    if (!mPreferences) return;
    mPreferences->SetString(kPreferenceKey, id);
    if (!mPreferences->Save()) Log::Error("device id: could not save the id in the preferences");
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
        // Each 32-bit draw fills four bytes, lowest first, so four draws give all 16.
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    return UuidV4FromBytes(bytes);
}

std::string DeviceId::UuidV4FromBytes(std::array<uint8_t, 16> b) {
    // Only the high bits are fixed, the rest stay random: 0xFF becomes 0x4F here and 0xBF on the
    // next line.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < b.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, the ones
        // IsUuid checks; 32 digits and 4 hyphens make 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 0x0F]);
    }
    return out;
}

bool DeviceId::IsPlausible(const std::string& t) {
    if (t.empty() || t.size() > 200) return false;
    for (char c : t)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Checks the shape only: upper-case digits pass, and the version and variant are not looked at.
bool DeviceId::IsUuid(const std::string& t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

} // namespace engine
