#version 150
// Full-window quad: positions arrive in clip space, texture coordinates pass straight through.
in vec3 aVertexPosition;
in vec2 aVertexUVs;
out vec2 fragUV;

void main() {
	fragUV = aVertexUVs;
	gl_Position = vec4(aVertexPosition, 1.0);
}
