#include "spin.h"
