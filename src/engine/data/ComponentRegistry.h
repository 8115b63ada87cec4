#pragma once
// Component types by name, so templates and scenes can create them and fill their fields from JSON.
// One line in the component's .cpp registers it (static initialisers are kept: every program links every
// object):
//
//   // Image.h
//   class Image : public engine::Component {
//   public:
//       std::string sprite;
//       glm::vec4 color{1.0f};
//       float fillAmount = 1.0f;
//       engine::Ref<Text> label;                 // a reference inside the same template, written as a path
//       KF_FIELDS(Image, sprite, color, fillAmount, label)
//   };
//   // Image.cpp
//   KF_REGISTER_COMPONENT(Image)                 // template type name "Image"
//   KF_REGISTER_COMPONENT_AS(ui::Image, "Image") // or any name; `KF_REGISTER_COMPONENT(ui::Image)` also gives
//                                                // "Image": namespace qualifiers are dropped
//
// A registered type needs a default constructor. Its serialised fields are the KF_FIELDS list (none is
// fine); field types are whatever the JSON codec reads (Json.h, including ReadJsonValue for custom types),
// plus Ref<GameObject> and Ref<AnyComponent> at any depth (in lists, optionals and nested KF_FIELDS records),
// which templates write as paths relative to the template root (Template.h) and resolve when instantiating.
// Nested records in templates are read strictly: an unknown key is an error, as on the component itself. Registering two types under one name is
// an error (logged, and reported by the asset validator); the first registration stays.
// Component::TypeName() gives the registered name.
#include <functional>
#include <tuple>
#include <utility>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "engine/data/Reflect.h"

namespace engine {

// One problem in a template or scene file: "file: $.children[2].components[0].colour: unknown field".
struct TemplateError {
    std::string file;
    std::string path;
    std::string message;
    std::string Text() const { return file + ": " + path + ": " + message; }
};

// Binds a resolved path to a reference field. Returns an empty string on success, else the problem.
using RefBinder = std::function<std::string(GameObject* target, const std::string& componentType)>;

// What a component type's field reader needs from the template builder.
struct FieldReadContext {
    std::string file;
    std::vector<TemplateError>* errors = nullptr;
    // Records a reference to resolve once the whole tree is built.
    std::function<void(const std::string& refPath, const std::string& jsonPath, RefBinder binder)> deferRef;

    void Error(const std::string& jsonPath, const std::string& message) const {
        if (errors) errors->push_back({file, jsonPath, message});
    }
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::string> fieldNames;
    std::function<std::shared_ptr<Component>()> create;
    // Reads the fields named in `node` (a component object of a template) into `component`, which was made by
    // `create`. `jsonPath` is the path of `node`. Keys "type" and "enabled" belong to the builder.
    std::function<void(Component& component, const Json& node, const std::string& jsonPath, FieldReadContext& ctx)>
        readFields;
    // True when the component is this type or derives from it.
    std::function<bool(const Component*)> isInstance;
};

class ComponentRegistry {
public:
    // Registers T under `name` (see the header comment). Returns true when registered.
    template <class T> static bool Add(const std::string& name);

    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    // Registered name of a C++ type, or nullptr.
    static const std::string* NameOf(std::type_index type);
    // Every registered name, sorted.
    static std::vector<std::string> Names();
    // Registrations refused because the name was taken ("Image: registered twice (...)").
    static std::vector<std::string> Conflicts();

    // The name a registration macro gives: the text after the last "::".
    static std::string ShortName(const std::string& qualified);

    static bool AddType(ComponentType type);
};

namespace detail {

template <class T> struct IsRefField : std::false_type {};
template <class T> struct IsRefField<Ref<T>> : std::true_type {};

// Template values that are walked here rather than handed to the codec: references, records (read strictly)
// and the lists, optionals and pointers that hold either.
template <class T> constexpr bool WalkInTemplate() {
    if constexpr (IsRefField<T>::value) return true;
    else if constexpr (CustomJson<T>) return false;
    else if constexpr (Reflected<T>) return true;
    else if constexpr (IsVectorLike<T>::value || IsStdArray<T>::value || IsOptional<T>::value)
        return WalkInTemplate<typename T::value_type>();
    else if constexpr (IsSharedPtr<T>::value) return WalkInTemplate<typename T::element_type>();
    else return false;
}

std::string DisplayTypeName(std::type_index type);
std::string DemangledName(std::type_index type);
// Finds the component on `target` for a path's ":Type" suffix (or the first T when the suffix is empty).
Component* FindComponentForRef(GameObject* target, const std::string& componentType,
                               const std::function<Component*(GameObject*)>& firstOfT, std::string& error);

template <class T> RefBinder MakeRefBinder(Ref<T>& field) {
    return [&field](GameObject* target, const std::string& componentType) -> std::string {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!componentType.empty()) return "a reference to an object takes no component (':" + componentType + "')";
            field.Reset(target);
            return {};
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref fields point at a GameObject or a Component");
            std::string error;
            Component* c = FindComponentForRef(
                target, componentType, [](GameObject* o) -> Component* { return o->GetComponent<T>(); }, error);
            if (!c) return error.empty() ? "'" + target->Name() + "' has no " + DisplayTypeName(typeid(T)) : error;
            T* typed = dynamic_cast<T*>(c);
            if (!typed) return "component " + componentType + " is not a " + DisplayTypeName(typeid(T));
            field.Reset(typed);
            return {};
        }
    };
}

// Reports the keys of a record object that name no field.
template <class T> void CheckKnownFields(const Json& value, const std::string& jsonPath, FieldReadContext& ctx) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        std::apply([&](auto&&... field) { ((known = known || it.key() == field.name), ...); }, T::Fields());
        if (!known) ctx.Error(jsonPath + "." + it.key(), "unknown field");
    }
}

// Reads one template value into `member` in place, so deferred references keep pointing at it. Plain values go
// through the codec; records are read strictly (an unknown key is an error).
template <class M> void ReadTemplateValue(M& member, const Json& value, const std::string& jsonPath, FieldReadContext& ctx) {
    if constexpr (IsRefField<M>::value) {
        member.Reset();
        if (value.is_null()) return;
        if (!value.is_string()) return ctx.Error(jsonPath, std::string("expected a path, got ") + JsonTypeName(value));
        ctx.deferRef(value.get<std::string>(), jsonPath, MakeRefBinder(member));
    } else if constexpr (!WalkInTemplate<M>()) {
        JsonReader r(jsonPath);
        M tmp = member;
        if (ReadJson(value, tmp, r)) member = std::move(tmp);
        else ctx.Error(r.Error()->path, r.Error()->message);
    } else if constexpr (IsVectorLike<M>::value) {
        if (!value.is_array()) return ctx.Error(jsonPath, std::string("expected an array, got ") + JsonTypeName(value));
        member.clear();
        member.resize(value.size()); // sized first: deferred references hold element addresses
        size_t i = 0;
        for (auto& item : member) {
            ReadTemplateValue(item, value[i], jsonPath + "[" + std::to_string(i) + "]", ctx);
            ++i;
        }
    } else if constexpr (IsStdArray<M>::value) {
        if (!value.is_array()) return ctx.Error(jsonPath, std::string("expected an array, got ") + JsonTypeName(value));
        if (value.size() != member.size())
            return ctx.Error(jsonPath, "expected " + std::to_string(member.size()) + " items, got " + std::to_string(value.size()));
        for (size_t i = 0; i < member.size(); ++i) ReadTemplateValue(member[i], value[i], jsonPath + "[" + std::to_string(i) + "]", ctx);
    } else if constexpr (IsOptional<M>::value) {
        if (value.is_null()) return member.reset();
        member.emplace();
        ReadTemplateValue(*member, value, jsonPath, ctx);
    } else if constexpr (IsSharedPtr<M>::value) {
        if (value.is_null()) return member.reset();
        member = std::make_shared<typename M::element_type>();
        ReadTemplateValue(*member, value, jsonPath, ctx);
    } else if constexpr (Reflected<M>) {
        if (!value.is_object()) return ctx.Error(jsonPath, std::string("expected an object, got ") + JsonTypeName(value));
        CheckKnownFields<M>(value, jsonPath, ctx);
        ForEachField(member, [&](const char* fieldName, auto& field) {
            auto it = value.find(fieldName);
            if (it != value.end()) ReadTemplateValue(field, *it, jsonPath + "." + fieldName, ctx);
        });
    } else {
        static_assert(sizeof(M) == 0, "a Ref inside this container is not supported in templates");
    }
}

} // namespace detail

template <class T> bool ComponentRegistry::Add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
    ComponentType t;
    t.name = name;
    t.type = typeid(T);
    if constexpr (Reflected<T>) {
        std::apply([&](auto&&... field) { (t.fieldNames.push_back(field.name), ...); }, T::Fields());
    }
    t.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    std::vector<std::string> names = t.fieldNames;
    t.readFields = [names](Component& component, const Json& node, const std::string& jsonPath, FieldReadContext& ctx) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "enabled") continue;
            bool known = false;
            for (const auto& n : names) known = known || n == key;
            if (!known) ctx.Error(jsonPath + "." + key, "unknown field");
        }
        if constexpr (Reflected<T>) {
            T& self = static_cast<T&>(component);
            ForEachField(self, [&](const char* fieldName, auto& member) {
                auto it = node.find(fieldName);
                if (it == node.end()) return; // missing: keeps the default
                detail::ReadTemplateValue(member, *it, jsonPath + "." + fieldName, ctx);
            });
        }
    };
    return AddType(std::move(t));
}

} // namespace engine

#define KF_REGISTER_COMPONENT_AS(Type, Name)                                                                          \
    [[maybe_unused]] static const bool KF_CAT(kfRegisteredComponent_, __COUNTER__) =                                     \
        ::engine::ComponentRegistry::Add<Type>(Name);
#define KF_REGISTER_COMPONENT(Type) KF_REGISTER_COMPONENT_AS(Type, ::engine::ComponentRegistry::ShortName(#Type))
