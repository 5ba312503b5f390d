/*
 * Copies the label and the target conversation id out of the object.
 */
#include "content/Option.h"

Option::Option(Json::Value json) :
	label(json.get("label", "").asString()), convoId(json.get("convoId", "END").asString()) {}
