// The pixel ratio SDL draws at: the device's, unless the page lowers it (web/shell.js,
// Module.drawingPixelRatio) to keep within a budget of drawn pixels and to keep up with the
// display.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Module['drawingPixelRatio'] ? Module['drawingPixelRatio'](ratio) : ratio;
  },
});
