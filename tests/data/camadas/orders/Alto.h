#pragma once

#include "db/Baixo.h"
