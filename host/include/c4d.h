// Everything a plug-in of the suite needs from the host.
#pragma once

#include "c4d_math.h"
#include "c4d_string.h"
#include "c4d_data.h"
#include "c4d_nodes.h"
#include "c4d_plugin.h"
#include "c4d_file.h"
