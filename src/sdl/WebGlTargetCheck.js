// SDL asks WebGL whether the framebuffer is complete each time a texture
// becomes the render target, and WebGL answers only once the GPU has done all
// it was given: every changed frame stood still for the GPU. SDL's target
// textures never change size or format, so a texture found complete on a
// framebuffer stays so there; WebGL tells which framebuffer is bound and what
// is attached to it without asking the GPU. (SDL shares one framebuffer
// between its target textures of one size, attaching each in turn.)
mergeInto(LibraryManager.library, {
  $onestrokeCompleteTargets: 'new WeakMap()',  // framebuffer -> WeakSet of textures
  emscripten_glCheckFramebufferStatus__deps: ['$GL', '$onestrokeCompleteTargets'],
  emscripten_glCheckFramebufferStatus__sig: 'ii',
  emscripten_glCheckFramebufferStatus: function(target) {
    var framebuffer = GLctx.getParameter(0x8CA6 /* FRAMEBUFFER_BINDING */);
    if (!framebuffer) return GLctx.checkFramebufferStatus(target);
    var texture = GLctx.getFramebufferAttachmentParameter(target, 0x8CE0 /* COLOR_ATTACHMENT0 */,
                                                          0x8CD1 /* FRAMEBUFFER_ATTACHMENT_OBJECT_NAME */);
    var complete = onestrokeCompleteTargets.get(framebuffer);
    if (texture && complete && complete.has(texture)) return 0x8CD5 /* FRAMEBUFFER_COMPLETE */;
    var status = GLctx.checkFramebufferStatus(target);
    if (status == 0x8CD5 && texture) {
      if (!complete) onestrokeCompleteTargets.set(framebuffer, complete = new WeakSet());
      complete.add(texture);
    }
    return status;
  },
});
