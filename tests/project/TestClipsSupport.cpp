/*
 * Makes the two test clip classes serializable and registers each at startup through a static
 * object.
 */
#include "project/TestClipsSupport.h"

IMPLEMENT_SERIAL(CTestVideoClip, CPane, VERSIONABLE_SCHEMA | 3)
static const CClassRegistrar registerTestVideoClip(RUNTIME_CLASS(CTestVideoClip));
IMPLEMENT_SERIAL(CTestSoundClip, CPane, VERSIONABLE_SCHEMA | 3)
static const CClassRegistrar registerTestSoundClip(RUNTIME_CLASS(CTestSoundClip));
