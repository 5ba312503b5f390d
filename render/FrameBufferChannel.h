#pragma once

// One attachment of an off-screen frame buffer: a 2D texture or a render buffer, with the formats it is
// allocated with and the GL name it got at the frame buffer's last load. A plain record, copied freely.

struct FrameBufferChannel {
	int channelType;             // 0 = 2D texture, 1 = render buffer; other values are skipped
	unsigned int internalFormat; // GLenum: storage format of the texture or render buffer
	unsigned int attachmentType; // GLenum: attachment point on the frame buffer
	unsigned int dataType;       // GLenum: pixel type given to the texture allocation
	unsigned int format;         // GLenum: pixel format given to the texture allocation
	unsigned int id;             // GLuint: texture or render buffer name; 0 until loaded and after unload
};
