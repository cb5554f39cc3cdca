#include "services/SessionEvents.h"

// A function-local static builds the single instance on first call and shares it afterwards.
SessionEvents& sessionEvents() {
    static SessionEvents events;
    return events;
}
