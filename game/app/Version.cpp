#include "game/app/Version.h"
