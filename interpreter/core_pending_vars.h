#pragma once
#include "interpreter/var_access.h"
