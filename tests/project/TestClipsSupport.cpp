#include "project/TestClipsSupport.h"

IMPLEMENT_SERIAL(CTestVideoClip, CPane, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CTestSoundClip, CPane, VERSIONABLE_SCHEMA | 3)
