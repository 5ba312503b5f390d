#pragma once

// The process-wide list of resources that start-up loads and shut-down deletes. Whatever is appended to
// resources belongs to the list: destruct deletes it, last registered first, whatever its reference count.

#include <vector>

class NodeResource;

class ResourceManager {
public:
	// Registered resources in registration order; owned, deleted by destruct. Callers append directly.
	static std::vector<NodeResource*> resources;

	// Loads every registered resource, first to last.
	static void load();
	// Unloads every registered resource, first to last.
	static void unload();
	// Deletes the registered resources, last first (null entries are skipped), and empties the list.
	static void destruct();
};
