#pragma once

#include "app/ui/A.h"
#include "db/Baixo.h"
