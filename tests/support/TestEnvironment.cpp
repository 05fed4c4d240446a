#include "support/TestEnvironment.h"

#include "platform/AudioClipPlayer.h"
#include "platform/KeyValueStore.h"
#include "platform/ProgressHud.h"
#include "platform/Reachability.h"
#include "platform/Scheduler.h"
#include "platform/SoftKeyboard.h"
#include "platform/StorageLocation.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"

namespace {

// A test may make the next environment before the last one is gone; only the last one to go
// hands the audio back.
int liveEnvironments = 0;

} // namespace

TestEnvironment::TestEnvironment()
{
    ++liveEnvironments;
    StorageLocation::setRoot(m_directory.path());
    KeyValueStore::closeAll();
    UserDefaults::reload();
    Scheduler::useManualClock(true);
    Reachability::setBackendEnabled(false);
    ProgressHud::resetHistory();
    UrlOpener::resetTestHooks();
    UrlOpener::setRecording(true);
    SoftKeyboard::shared().resetTestHooks();
    // Tests stay silent; a test that checks the clips installs its own recorder.
    AudioClipPlayer::setRecorder([](const AudioClipPlayer::Event&) {});
}

TestEnvironment::~TestEnvironment()
{
    KeyValueStore::closeAll();
    Scheduler::useManualClock(false);
    if (--liveEnvironments == 0)
        AudioClipPlayer::setRecorder({});
    UrlOpener::resetTestHooks();
    SoftKeyboard::shared().resetTestHooks();
}

void TestEnvironment::restart()
{
    KeyValueStore::closeAll();
    UserDefaults::reload();
}
