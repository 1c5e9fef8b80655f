#include "host_options.h"
