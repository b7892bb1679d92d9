/*
 * Purges four singletons in turn, NetException first, so that it lets go of the connection before
 * that is purged.
 */
#include "script/Workers.h"

#include "core/TzDataTransThread.h"
#include "net/NetException.h"
#include "net/TzHttpProcessor.h"
#include "net/TzUnZipProcessor.h"

namespace TzEngine {

void stopWorkers() {
    NetException::purgeSingleton();
    TzDataTransThread::purgeSingleton();
    TzHttpProcessor::purgeSingleton();
    TzUnZipProcessor::purgeSingleton();
}

}  // namespace TzEngine
