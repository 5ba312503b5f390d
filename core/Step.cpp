#include "core/Step.h"

namespace tessary {
Step step;
} // namespace tessary
