#version 150
// Shows the low-resolution frame bound to texture unit 0 (the sampler's default unit), fully opaque.
uniform sampler2D frameTexture;
in vec2 fragUV;
out vec4 outColor;

void main() {
	outColor = vec4(texture(frameTexture, fragUV).rgb, 1.0);
}
