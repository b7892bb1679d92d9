// Runtime class identity of toolkit widgets.
//
// Every toolkit class owns one constant-initialised TzRuntimeClass record whose base link
// names the record of its base class. TzNode::isKindOfClass walks those links, so scripts
// and native code can ask "is this widget a scroll box?" without RTTI. The base link is
// declared explicitly per class and need not follow the C++ inheritance (the table names
// classTzNode as its base although it derives from the drag node).
//
// A class declares its record with DECLARE_TZ_CLASS(Class) inside the class body and
// defines it with IMPLEMENT_TZ_CLASS(Class, BaseRecordClass) in its .cpp. The definition
// also adds the record to the registry list headed by TzRuntimeClass::pFirstClass while the
// library's statics are constructed; the list order is unspecified.
#pragma once

namespace TzEngine {

struct TzRuntimeClass {
    const char* m_lpszClassName;   // the class's own name, e.g. "TzButton"
    int m_nObjectSize;             // sizeof one instance, in bytes
    TzRuntimeClass* m_pBaseClass;  // record of the base class; null for TzNode
    TzRuntimeClass* m_pNextClass;  // registry link; null until registered

    // Head of the list of registered records (TzNode's own record is not on it).
    static TzRuntimeClass* pFirstClass;
};

// Registrar: pushes a record onto the front of the registry list when constructed.
struct vnuiClassInit {
    explicit vnuiClassInit(TzRuntimeClass* newClass);
};

}  // namespace TzEngine

// In the class body (public section follows): the record `class<Class>` and the override
// of getRuntimeClass returning it.
#define DECLARE_TZ_CLASS(class_name)                     \
public:                                                  \
    static ::TzEngine::TzRuntimeClass class##class_name; \
    const ::TzEngine::TzRuntimeClass* getRuntimeClass() const override;

// In the class's .cpp, at the namespace scope of the class, with both names unqualified
// (`base_record_class` must be visible there, e.g. inside namespace TzEngine): defines the
// record with the record of `base_record_class` as its base and registers it.
#define IMPLEMENT_TZ_CLASS(class_name, base_record_class)                                        \
    ::TzEngine::TzRuntimeClass class_name::class##class_name = {                                 \
        #class_name, static_cast<int>(sizeof(class_name)),                                       \
        &base_record_class::class##base_record_class, nullptr};                                  \
    static ::TzEngine::vnuiClassInit s_tzClassInit_##class_name(&class_name::class##class_name); \
    const ::TzEngine::TzRuntimeClass* class_name::getRuntimeClass() const {                      \
        return &class_name::class##class_name;                                                   \
    }
