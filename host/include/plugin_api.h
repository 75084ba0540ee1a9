// Everything a plug-in of the suite needs from the host.
#pragma once

#include "api_math.h"
#include "api_string.h"
#include "api_data.h"
#include "api_nodes.h"
#include "api_plugin.h"
#include "api_file.h"
