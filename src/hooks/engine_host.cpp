#include "hooks/engine_host.h"

TEngineHost EngineHost;
