#include "core/ResourceManager.h"

#include "core/NodeResource.h"

std::vector<NodeResource*> ResourceManager::resources;

void ResourceManager::load() {
	for(NodeResource* resource : resources) {
		if(resource != nullptr) {
			resource->load();
		}
	}
}

void ResourceManager::unload() {
	for(NodeResource* resource : resources) {
		if(resource != nullptr) {
			resource->unload();
		}
	}
}

void ResourceManager::destruct() {
	while(!resources.empty()) {
		NodeResource* last = resources.back();
		// Taken off the list first, so a destructor that looks at the list never sees itself.
		resources.pop_back();
		delete last;
	}
}
