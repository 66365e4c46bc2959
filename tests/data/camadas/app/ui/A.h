#pragma once

#include "db/Baixo.h"
#include "db/ui/B.h"
#include <QString>
#include "ui_formulario.h"
