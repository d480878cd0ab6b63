// tessel validate: JSON documents checked against a JSON Schema with the extras' validator.
#pragma once

#include "CommandLine.h"

/// The command's row of the command table.
FTesselCommand GetValidateCommand();
