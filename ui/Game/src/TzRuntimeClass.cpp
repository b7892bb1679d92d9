/*
 * Links class records into a list whose head is null before any registrar runs.
 */
#include "ui/Game/src/TzRuntimeClass.h"

namespace TzEngine {

TzRuntimeClass* TzRuntimeClass::pFirstClass = nullptr;

vnuiClassInit::vnuiClassInit(TzRuntimeClass* newClass) {
    newClass->m_pNextClass = TzRuntimeClass::pFirstClass;
    TzRuntimeClass::pFirstClass = newClass;
}

}  // namespace TzEngine
