/*
 * Exercises object pooling at two levels. ObjectPool keeps inactive copies of a template, hands
 * them out last in, first out, and makes more when it runs dry; PoolManager maps a fighter id and
 * a name to a template and spawns from that template's pool. Pools are shared by template name, so
 * several fighters can draw from one. Destruction is deferred to the end of a frame, so tests tick
 * before they check that something is gone, and hold weak references to what may have been freed.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/FrameworkTestEnv.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolTemplates.h"
#include "framework/pool/PooledObject.h"
#include "engine/data/Json.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

#include <filesystem>
#include <fstream>

using engine::GameObject;
using KFramework::IntPoolData;
using KFramework::ObjectPool;
using KFramework::PooledObject;
using KFramework::PoolManager;

namespace {

// awakes shows whether a copy was woken once or again on reuse; kind shows which of two templates
// with the same name a copy came from.
class Spark : public PooledObject {
public:
    int awakes = 0;
    int kind = 0;

protected:
    void Awake() override { ++awakes; }
};

PooledObject* MakeSpark(const std::string& name, int kind = 0) {
    // kind is captured by value, because the callback may outlive this call.
    return PooledObject::MakeTemplate(name, [kind](GameObject& g) { g.AddComponent<Spark>()->kind = kind; });
}

std::vector<GameObject*> Children(const GameObject* o) {
    std::vector<GameObject*> out;
    for (auto& c : o->Children())
        if (!c->IsDestroyed()) out.push_back(c.get());
    return out;
}

// The temporary stream closes at the end of the statement, so the file is complete on disk when
// the function returns.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class PoolTest : public kftest::FrameworkTest {};

TEST_F(PoolTest, PrefillMakesOnePoolObjectWithInactiveCopiesOnlyOnce) {
    PooledObject* templ = MakeSpark("Spark");
    ObjectPool* pool = ObjectPool::CachePool(templ, 3);
    GameObject* poolObject = pool->GetGameObject();
    EXPECT_EQ(poolObject->Name(), "Spark Pool");
    EXPECT_EQ(poolObject->Parent(), nullptr);
    EXPECT_EQ(poolObject->GetScene(), engine->PersistentScene()) << "pools survive scene loads";
    EXPECT_EQ(templ->Pool(), pool);
    ASSERT_EQ(Children(poolObject).size(), 3u);
    for (GameObject* c : Children(poolObject)) {
        EXPECT_FALSE(c->ActiveSelf());
        EXPECT_EQ(c->Name(), "Spark(Clone)");
        EXPECT_EQ(c->GetComponent<Spark>()->Pool(), pool);
    }
    // cacheNum counts the copies the pool has made, waiting or handed out, not just those
    // available.
    EXPECT_EQ(pool->cacheNum, 3);
    EXPECT_FALSE(pool->IsPoolUsed());

    // A second pre-fill with the same count finds the pool and adds nothing to it.
    EXPECT_EQ(ObjectPool::CachePool(templ, 3), pool);
    EXPECT_EQ(Children(poolObject).size(), 3u);
    EXPECT_EQ(ObjectPool::Find("Spark Pool"), pool);
}

TEST_F(PoolTest, SpawningPastThePrefillTakesLastAddedFirstThenGrows) {
    PooledObject* templ = MakeSpark("Spark");
    ObjectPool* pool = ObjectPool::CachePool(templ, 3);
    std::vector<PooledObject*> filled;
    // The order is noted before anything is taken, because GetObject removes entries from the
    // list.
    for (auto& r : pool->availableObjects) filled.push_back(r.Get());

    std::vector<PooledObject*> got;
    for (int i = 0; i < 4; ++i) got.push_back(pool->GetObject());
    // Copies leave from the back of the list, so the last one filled comes first.
    EXPECT_EQ(got[0], filled[2]);
    EXPECT_EQ(got[1], filled[1]);
    EXPECT_EQ(got[2], filled[0]);
    // The fourth request finds the list empty, so it gets a new copy that was not among the first
    // three.
    EXPECT_EQ(std::set<PooledObject*>(filled.begin(), filled.end()).count(got[3]), 0u);
    for (PooledObject* p : got) EXPECT_TRUE(p->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(got[3]->GetGameObject()->Parent(), pool->GetGameObject());
    EXPECT_EQ(got[3]->Pool(), pool);
    EXPECT_EQ(pool->cacheNum, 4);
    EXPECT_TRUE(pool->IsPoolUsed());
    EXPECT_TRUE(pool->availableObjects.empty());
}

TEST_F(PoolTest, ReturnedCopyComesBackFirstAndIsListedOnce) {
    PooledObject* templ = MakeSpark("Spark");
    ObjectPool* pool = ObjectPool::CachePool(templ, 2);
    PooledObject* copy = pool->GetObject();
    GameObject* elsewhere = GameObject::Create("Arena");
    // Taken out of the pool object, so that the return has to put it back under it as well as
    // switch it off.
    copy->GetGameObject()->SetParent(elsewhere);
    const int awakesBefore = static_cast<Spark*>(copy)->awakes;

    copy->ReturnToPool();
    // The second return must not list the copy twice, or two later requests would receive the same
    // object. One waiting plus one returned gives 2.
    copy->ReturnToPool();
    EXPECT_EQ(pool->availableObjects.size(), 2u);
    EXPECT_FALSE(copy->GetGameObject()->ActiveSelf());
    EXPECT_EQ(copy->GetGameObject()->Parent(), pool->GetGameObject());

    // The returned copy went to the back of the list, so it is the next one out.
    EXPECT_EQ(pool->GetObject(), copy);
    EXPECT_EQ(static_cast<Spark*>(copy)->awakes, awakesBefore) << "reuse does not wake a copy again";
    EXPECT_EQ(pool->availableObjects.size(), 1u);
    EXPECT_EQ(pool->cacheNum, 2);
    EXPECT_TRUE(pool->IsPoolUsed());
}

TEST_F(PoolTest, CopiesAreBuiltWholeBeforeTheyWake) {
    PooledObject* templ = PooledObject::MakeTemplate("Bolt", [](GameObject& g) {
        GameObject::Create("Trail", &g);
        g.AddComponent<Spark>();
    });
    // Changed after the template was built, so the copy has to take over the template's present
    // state.
    templ->GetGameObject()->GetTransform().SetLocalPosition({1, 2, 3});
    // GetPool makes the pool when there is none, without filling it, so this copy is made on
    // demand.
    PooledObject* copy = ObjectPool::GetPool(templ)->GetObject();
    EXPECT_EQ(static_cast<Spark*>(copy)->awakes, 1);
    EXPECT_EQ(Children(copy->GetGameObject()).size(), 1u);
    EXPECT_EQ(copy->GetGameObject()->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(static_cast<Spark*>(templ)->awakes, 0) << "templates stay out of play";
}

TEST_F(PoolTest, PoolsAreFoundByTemplateName) {
    PooledObject* first = MakeSpark("Hit", 1);
    PooledObject* second = MakeSpark("Hit", 2);
    ObjectPool* pool = ObjectPool::CachePool(first, 1);
    // The second template has another object but the same name, so it lands in the pool of the
    // first.
    EXPECT_EQ(ObjectPool::GetPool(second), pool);
    EXPECT_EQ(pool->templateObject.Get(), first);
    EXPECT_EQ(second->Pool(), nullptr) << "only the template the pool was made for points at it";

    // Pre-filling copies the template passed in; copies made on demand copy the pool's first template.
    ObjectPool::CachePool(second, 2);
    // The copy added last is at the back of the list and comes from the template passed to the
    // second call.
    EXPECT_EQ(static_cast<Spark*>(pool->availableObjects.back().Get())->kind, 2);
    pool->GetObject();
    pool->GetObject();
    EXPECT_EQ(static_cast<Spark*>(pool->GetObject())->kind, 1);
}

TEST_F(PoolTest, RemovedPoolDestroysItsCopiesAndStrandedOnesDestroyThemselvesOnReturn) {
    PooledObject* templ = MakeSpark("Spark");
    ObjectPool* pool = ObjectPool::CachePool(templ, 2);
    PooledObject* movedOut = pool->GetObject();
    PooledObject* leftInside = pool->GetObject();
    // The pre-fill of 2 is used up, so the pool makes a third copy. Returned, it stands for those
    // waiting inside, beside one handed out under the pool object and one moved elsewhere.
    PooledObject* kept = pool->GetObject(); // the new one, then returned
    kept->ReturnToPool();
    GameObject* arena = GameObject::Create("Arena");
    movedOut->GetGameObject()->SetParent(arena);

    // Destroyed objects are freed at the end of the frame: watch them through weak handles.
    engine::Ref<PooledObject> keptRef(kept), insideRef(leftInside), movedRef(movedOut);
    ObjectPool::RemovePool(pool);
    engine->Tick();
    EXPECT_EQ(ObjectPool::Find("Spark Pool"), nullptr);
    // Removal reaches whatever is below the pool object, whether waiting or handed out. Only the
    // copy that was moved to the arena survives.
    EXPECT_FALSE(keptRef);
    EXPECT_FALSE(insideRef) << "out, but still a child of the pool object";
    ASSERT_TRUE(movedRef);

    // With its pool gone the copy has nowhere to return to, so it destroys itself.
    movedOut->ReturnToPool();
    engine->Tick();
    EXPECT_FALSE(movedRef);

    // The template still points at the dead pool; the next pre-fill makes a fresh one.
    EXPECT_EQ(templ->Pool(), nullptr);
    ObjectPool* fresh = ObjectPool::CachePool(templ, 1);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->availableObjects.size(), 1u);
}

TEST_F(PoolTest, TemplateFormsFindTheirPool) {
    PooledObject* templ = MakeSpark("Spark");
    // Asking the template directly creates its pool if needed and returns the copy as the
    // requested type.
    Spark* a = templ->GetPooledInstance<Spark>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Pool(), ObjectPool::Find("Spark Pool"));
    a->ReturnToPool();
    EXPECT_EQ(templ->GetPooledInstance<Spark>(), a);

    PooledObject* other = MakeSpark("Other");
    GameObject* holder = GameObject::Create("Custom Pool");
    ObjectPool* custom = holder->AddComponent<ObjectPool>();
    // Ties the template to a pool made by hand. GetPool then returns that one, although its object
    // does not bear the template's name.
    ObjectPool::UseCustomPool(other, custom);
    EXPECT_EQ(ObjectPool::GetPool(other), custom);
    EXPECT_EQ(other->Pool(), custom);
    EXPECT_EQ(custom->GetObject()->GetGameObject()->Parent(), holder);

    ObjectPool::RemovePool(templ);
    // No frame has run since the removal, so a pool drops out of the lookup at once, ahead of the
    // freeing of its object.
    EXPECT_EQ(ObjectPool::Find("Spark Pool"), nullptr);
}

TEST_F(PoolTest, PoolWithoutItsTemplateCannotGrow) {
    PooledObject* templ = MakeSpark("Spark");
    ObjectPool* pool = ObjectPool::CachePool(templ, 1);
    // Destroys the template at once instead of at the end of the frame, so the pool holds a dead
    // reference at the next call.
    engine->DestroyImmediate(templ->GetGameObject());
    EXPECT_NE(pool->GetObject(), nullptr) << "a waiting copy is still handed out";
    // The only waiting copy is gone, and growing needs the template.
    EXPECT_THROW(pool->GetObject(), engine::NullReferenceError);
}

// ---- PoolManager ------------------------------------------------------------------------------------------

class PoolManagerTest : public PoolTest {
protected:
    PoolManager& Manager() { return *PoolManager::I(); }
};

TEST_F(PoolManagerTest, SpawnsByCharacterAndNameFromThePrefilledPool) {
    PooledObject* fireball = MakeSpark("Fireball");
    PooledObject* slash = MakeSpark("Slash");
    // The number is the count to pre-fill for each entry; the name is the key used when spawning.
    Manager().CacheCharacterData(7, {IntPoolData("skill", fireball, 2), IntPoolData("hit", slash, 1)});
    EXPECT_EQ(ObjectPool::Find("Fireball Pool")->availableObjects.size(), 2u);
    EXPECT_EQ(ObjectPool::Find("Slash Pool")->availableObjects.size(), 1u);

    PooledObject* a = Manager().SpawnObject(7, "skill");
    EXPECT_EQ(a->GetGameObject()->Name(), "Fireball(Clone)");
    a->ReturnToPool();
    EXPECT_EQ(Manager().SpawnObject(7, "skill"), a);
    EXPECT_EQ(Manager().SpawnObject(7, "hit")->GetGameObject()->Name(), "Slash(Clone)");
    // An empty pool grows.
    EXPECT_NE(Manager().SpawnObject(7, "hit"), nullptr);
    // One slash was pre-filled and two have been spawned, so the pool grew by one.
    EXPECT_EQ(ObjectPool::Find("Slash Pool")->cacheNum, 2);
}

TEST_F(PoolManagerTest, UnknownIdOrNameFailsAndMakesNothing) {
    Manager().CacheCharacterData(1, {IntPoolData("skill", MakeSpark("Fireball"), 1)});
    // Taken after caching, so any copy or pool left behind by a failed spawn would raise the
    // count.
    const size_t before = engine->LiveComponentCount();
    struct Case {
        int id;
        const char* name;
    };
    // First an unknown fighter with a known name, then a known fighter with an unknown name.
    for (const Case& c : {Case{2, "skill"}, Case{1, "ultimate"}}) {
        EXPECT_THROW(Manager().SpawnObject(c.id, c.name), std::out_of_range) << c.id << " " << c.name;
    }
    EXPECT_EQ(engine->LiveComponentCount(), before);
    // An entry can be added only to a fighter that has been cached before; fighter 9 has not.
    EXPECT_THROW(Manager().AddCachePoolData(9, IntPoolData("x", MakeSpark("X"), 1)), std::out_of_range);
}

TEST_F(PoolManagerTest, EmptyListKeepsAMappingAndAFullOneReplacesIt) {
    PooledObject* fireball = MakeSpark("Fireball");
    PooledObject* slash = MakeSpark("Slash");
    Manager().CacheCharacterData(3, {IntPoolData("skill", fireball, 1), IntPoolData("hit", slash, 1)});
    // An empty list leaves the mapping as it is and does not clear it.
    Manager().CacheCharacterData(3, {});
    EXPECT_EQ(Manager().MappedTemplate(3, "hit"), slash->GetGameObject());

    // A list with entries replaces the whole mapping. "hit" is not in it, so it is dropped, not
    // merged.
    Manager().CacheCharacterData(3, {IntPoolData("skill", slash, 1)});
    EXPECT_EQ(Manager().MappedTemplate(3, "skill"), slash->GetGameObject());
    EXPECT_EQ(Manager().MappedTemplate(3, "hit"), nullptr);
    EXPECT_THROW(Manager().SpawnObject(3, "hit"), std::out_of_range);
    EXPECT_EQ(Manager().SpawnObject(3, "skill")->GetGameObject()->Name(), "Slash(Clone)");
}

TEST_F(PoolManagerTest, FightersNamingTheSameTemplateShareOnePool) {
    PooledObject* hit = MakeSpark("HitSpark");
    Manager().CacheCharacterData(1, {IntPoolData("hit", hit, 3)});
    // Another fighter and another name, but the same template, so the existing pool is used and
    // stays at three copies.
    Manager().CacheCharacterData(2, {IntPoolData("hitFx", hit, 3)});
    ObjectPool* pool = ObjectPool::Find("HitSpark Pool");
    EXPECT_EQ(pool->availableObjects.size(), 3u);
    PooledObject* fromFirst = Manager().SpawnObject(1, "hit");
    fromFirst->ReturnToPool();
    // The copy returned by the first fighter is at the back of the shared list, so the second one
    // receives it.
    EXPECT_EQ(Manager().SpawnObject(2, "hitFx"), fromFirst);
}

TEST_F(PoolManagerTest, AddedPoolSpawnsOnlyWhenItsTemplateWasCachedForAFighter) {
    PooledObject* fireball = MakeSpark("Fireball");
    PooledObject* extra = MakeSpark("Extra");
    Manager().CacheCharacterData(1, {IntPoolData("skill", fireball, 1)});
    Manager().AddCachePoolData(1, IntPoolData("extra", extra, 2));
    EXPECT_EQ(ObjectPool::Find("Extra Pool")->availableObjects.size(), 2u);
    // Adding the entry filled the pool, but spawning also needs the template to have been
    // registered through CacheCharacterData.
    EXPECT_THROW(Manager().SpawnObject(1, "extra"), std::out_of_range);
    // A name already there is left alone.
    Manager().AddCachePoolData(1, IntPoolData("skill", extra, 5));
    EXPECT_EQ(Manager().MappedTemplate(1, "skill"), fireball->GetGameObject());

    // Caching the template for fighter 2 is enough for fighter 1 as well, so that registration is
    // shared between fighters.
    Manager().CacheCharacterData(2, {IntPoolData("extra", extra, 2)});
    EXPECT_NE(Manager().SpawnObject(1, "extra"), nullptr);
}

TEST_F(PoolManagerTest, RemovePoolEmptiesEverything) {
    PooledObject* fireball = MakeSpark("Fireball");
    Manager().CacheCharacterData(1, {IntPoolData("skill", fireball, 2)});
    PooledObject* out = Manager().SpawnObject(1, "skill");
    // Moved out of the pool object, so it outlives the removal and the pointer is still usable
    // after the frame.
    out->GetGameObject()->SetParent(GameObject::Create("Arena"));
    Manager().RemovePool();
    engine->Tick();
    EXPECT_FALSE(Manager().IsMapped(1));
    EXPECT_EQ(ObjectPool::Find("Fireball Pool"), nullptr);
    EXPECT_THROW(Manager().SpawnObject(1, "skill"), std::out_of_range);
    engine::Ref<PooledObject> outRef(out);
    // Its pool is gone, so returning it destroys it, as with a pool removed directly.
    out->ReturnToPool();
    engine->Tick();
    EXPECT_FALSE(outRef);
}

TEST_F(PoolManagerTest, TemplatesByPathAreLoadedOnceAndMissingOnesSkipped) {
    // Registers a builder under a path. The template takes its name from the last part of the
    // path.
    KFramework::PoolTemplates::Register("Prefabs/Test/Ember", [](GameObject& g) { g.AddComponent<Spark>(); });
    IntPoolData byPath;
    byPath.namePoolObject = "ember";
    byPath.templateLink = "Prefabs/Test/Ember";
    byPath.num = 2;
    PooledObject* t1 = byPath.TemplateData();
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->GetGameObject()->Name(), "Ember");
    // The second call returns the same object, so the builder's result is kept in the entry.
    EXPECT_EQ(byPath.TemplateData(), t1);

    IntPoolData missing;
    missing.namePoolObject = "ghost";
    missing.templateLink = "Prefabs/Test/NoSuchThing";
    EXPECT_EQ(IntPoolData().TemplateData(), nullptr);

    engine::LogCapture log;
    // The entry whose path leads nowhere is logged once and left out; the valid one in the same
    // list still works.
    Manager().CacheCharacterData(5, {byPath, missing});
    EXPECT_EQ(Manager().SpawnObject(5, "ember")->GetGameObject()->Name(), "Ember(Clone)");
    EXPECT_THROW(Manager().SpawnObject(5, "ghost"), std::out_of_range);
    EXPECT_TRUE(log.Contains("NoSuchThing"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(PoolManagerTest, TemplatesByPathFallBackToJsonTemplates) {
    // The resource root is shared by the whole process, so it is remembered here and put back at
    // the end.
    const std::string previousRoot = engine::Resources::Root();
    std::filesystem::create_directories(folder.Path() + "/assets/Prefabs/Test");
    WriteText(folder.Path() + "/assets/Prefabs/Test/Orb.json",
              R"({"name": "Orb", "components": [{"type": "PooledObject"}], "children": [{"name": "Glow"}]})");
    engine::Resources::SetRoot(folder.Path() + "/assets");
    // Cleared so that nothing loaded from the former root is used, and again at the end so that
    // this Orb does not remain.
    engine::Template::ClearCache();

    IntPoolData orb;
    orb.namePoolObject = "orb";
    orb.templateLink = "Prefabs/Test/Orb";
    orb.num = 2;
    Manager().CacheCharacterData(4, {orb});
    ObjectPool* pool = ObjectPool::Find("Orb Pool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->availableObjects.size(), 2u);
    // A template loaded from JSON is kept on the same shelf as the ones built in code.
    EXPECT_EQ(orb.TemplateData()->GetGameObject()->Parent(), PooledObject::TemplateShelf());
    PooledObject* a = Manager().SpawnObject(4, "orb");
    PooledObject* b = Manager().SpawnObject(4, "orb");
    // Two were pre-filled, so the third is made on demand. All three must look alike: same name,
    // one child and active.
    PooledObject* grown = Manager().SpawnObject(4, "orb");
    for (PooledObject* p : {a, b, grown}) {
        EXPECT_EQ(p->GetGameObject()->Name(), "Orb(Clone)");
        EXPECT_EQ(Children(p->GetGameObject()).size(), 1u);
        EXPECT_TRUE(p->GetGameObject()->ActiveInHierarchy());
    }

    engine::Resources::SetRoot(previousRoot);
    engine::Template::ClearCache();
}

TEST_F(PoolManagerTest, PoolDataReadsFromJson) {
    IntPoolData data;
    ASSERT_TRUE(engine::FromJsonText(R"({"namePoolObject":"skill","templateLink":"Prefabs/A","num":4})", data));
    EXPECT_EQ(data.namePoolObject, "skill");
    EXPECT_EQ(data.templateLink, "Prefabs/A");
    EXPECT_EQ(data.num, 4);
    // An entry without a number pre-fills one copy.
    EXPECT_EQ(IntPoolData().num, 1);
}

} // namespace
