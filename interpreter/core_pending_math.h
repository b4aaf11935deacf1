#pragma once
// PENDING: the expression evaluator's interfaces the interpreter core calls,
// until the expressions library publishes its header. core_pending_math.cpp
// evaluates plain numbers and logical words only; both files go when the
// evaluator lands.
#include "interpreter/expr_math.h"
