#include "run/calculation_run.h"
