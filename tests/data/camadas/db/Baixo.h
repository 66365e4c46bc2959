#pragma once

#include "orders/Alto.h"
