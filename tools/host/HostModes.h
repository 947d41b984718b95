#pragma once

#include "CommandLine.h"

namespace kelva_host
{

    /** The smoke test: load, describe, render the test signal twice, check and write the results.
    Returns the process exit status.
*/
    int runSmokeTest (const HostOptions&);

    /** Render mode: process one WAV file with the given settings. Returns the process exit status. */
    int runRender (const HostOptions&);

}   // namespace kelva_host
