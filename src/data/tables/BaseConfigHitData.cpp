/*
 * Converts combat moves to and from JSON, with the "type" key choosing the concrete class. Writing
 * stores the type name and then merges in the fields; reading picks the class from the type,
 * builds it and fills it from the same object.
 */
#include "data/tables/BaseConfigHitData.h"

void WriteJsonValue(engine::Json& out, const HitDataPtr& v) {
    if (!v) {
        out = nullptr;
        return;
    }
    out = engine::Json::object();
    out["type"] = v->TypeName();
    engine::Json fields;
    // The casts recover the concrete class, since converting through the base reference would
    // leave out hitEvent or listBulletData.
    if (auto* combat = dynamic_cast<const ConfigHitDataCombat*>(v.get())) fields = engine::ToJson(*combat);
    else if (auto* bullet = dynamic_cast<const ConfigHitDataBullet*>(v.get())) fields = engine::ToJson(*bullet);
    else fields = engine::ToJson(*v);
    for (auto& [k, value] : fields.items()) out[k] = value;
}

namespace {
template <class M> bool ReadMove(const engine::Json& j, HitDataPtr& out, engine::JsonReader& r) {
    auto move = std::make_shared<M>();
    // The caller's pointer is replaced only after a full read, so a failed one leaves it as it
    // was.
    if (!engine::ReadJson(j, *move, r)) return false;
    out = std::move(move);
    return true;
}
} // namespace

bool ReadJsonValue(const engine::Json& j, HitDataPtr& out, engine::JsonReader& r) {
    if (!j.is_object()) return r.Fail(std::string("expected a combat move object, got ") + engine::JsonTypeName(j)), false;
    std::string type = "ConfigHitDataCombat";
    if (auto it = j.find("type"); it != j.end()) {
        if (!it->is_string()) {
            // Makes the fault point at the "type" key; the matching Pop restores the reader's path
            // before returning.
            r.PushKey("type");
            r.Fail("expected the move kind as text");
            r.Pop();
            return false;
        }
        type = it->get<std::string>();
    }
    if (type == "ConfigHitDataCombat") return ReadMove<ConfigHitDataCombat>(j, out, r);
    if (type == "ConfigHitDataBullet") return ReadMove<ConfigHitDataBullet>(j, out, r);
    r.PushKey("type");
    r.Fail("unknown move kind '" + type + "' (ConfigHitDataCombat or ConfigHitDataBullet)");
    r.Pop();
    return false;
}
