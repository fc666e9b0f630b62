#include "lib/Orvex97/Orvex97.h"

// The library owns the abstract bases' destructors.
CAbstractReadWA::~CAbstractReadWA() = default;
CAbstractWriteWA::~CAbstractWriteWA() = default;
CProgress::~CProgress() = default;
