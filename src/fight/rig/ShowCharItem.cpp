/*
 * Builds a dressed hero model under a turning holder each time SetData is called. The previous
 * copy is removed before anything is looked up, so an unknown hero leaves the holder empty instead
 * of showing the last one. The copy is then dressed through its SkinMapping and turned to face the
 * viewer.
 */
#include "fight/rig/ShowCharItem.h"

#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/ui/ModelView.h"
#include "fight/rig/CaptureManager.h"

KF_REGISTER_COMPONENT(ShowCharItem)

void ShowCharItem::SetData(int charId) {
    if (engine::GameObject* old = mObjPart.Get()) {
        // Hidden before it is destroyed, so it cannot show beside the new copy, whenever the
        // engine removes it.
        old->SetActive(false);
        if (engine::Engine* e = engine::Engine::Current()) e->Destroy(old);
    }
    mObjPart.Reset();
    if (!ConfigDataManager::configCharacters) throw std::logic_error("ShowCharItem: the heroes table is not loaded");
    const ConfigCharacters& table = *ConfigDataManager::configCharacters;
    const ConfigCharacter* hero = table.GetCharacterById(charId);
    if (!hero) {
        engine::Log::Error("ShowCharItem: no hero ", charId);
        return;
    }
    engine::GameObject* holder = holderRotate.Get();
    CharacterTemplatePtr model = CaptureManager::ModelTemplate(hero->mappingId);
    if (!holder || !model) return;
    // The view is added once and kept for later calls; only the model copy is replaced.
    if (engine::GameObject* view = holderChar.Get(); view && !view->GetComponent<engine::ui::ModelView>()) {
        auto* shown = view->AddComponent<engine::ui::ModelView>();
        shown->center = {0.0f, 0.95f}; // a whole hero stands on the holder's origin
    }
    engine::GameObject* copy = model->Instantiate(holder);
    if (!copy) return;
    mObjPart.Reset(copy);
    // The hero's parts are those whose hero id is the hero's mapping id (the two are the same for every hero).
    std::vector<const ConfigPart*> parts;
    for (const ConfigPart& p : table.parts)
        if (p.characterId == hero->mappingId) parts.push_back(&p);
    if (SkinMapping* rig = copy->GetComponent<SkinMapping>()) {
        rig->SetCharacterUI(parts, false, nullptr);
        // The model is for display here, so its part colliders are switched off.
        for (const auto& collider : rig->listPartCollider)
            if (engine::GameObject* c = collider.Get()) c->SetActive(false);
    }
    copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    copy->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
}
