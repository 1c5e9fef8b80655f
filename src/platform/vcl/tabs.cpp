#include "tabs.h"
