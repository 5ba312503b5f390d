/*
 * The base only records the state; overrides acquire or free the resources and then call these.
 */
#include "core/NodeLoadable.h"

void NodeLoadable::load() {
	loaded = true;
}

void NodeLoadable::unload() {
	loaded = false;
}
