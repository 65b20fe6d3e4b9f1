// SPDX-License-Identifier: MIT
// A page's start-up, Tolvane.html's and the author's page's alike: how the
// program in it is compiled.
//
// The program is in this page as base64 (wasmBinaryFile, a data: URL, which
// Tolvane.html keeps in a data block beside its script):
// decoded and compiled here and now, rather than fetched and compiled in the
// background, which takes turns through the network stack and the task queue
// before the field is ready. It is small enough to compile at once. The
// browser's own base64 decoder, where there is one, is some 20 times faster.
//
// A large program (the author's page's) comes gzip'd, as data:application/
// gzip: the browser unpacks it (DecompressionStream), and it is compiled when
// that is done.
Module['instantiateWasm'] = function (imports, receive) {
  const base64 = wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1);
  if (wasmBinaryFile.startsWith('data:application/gzip;')) {
    const packed = Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64)
                                         : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()
      .then((bytes) => {
        const module = new WebAssembly.Module(bytes);
        receive(new WebAssembly.Instance(module, imports), module);
      });
    return {};
  }
  const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64)
                                      : tryParseAsDataURI(wasmBinaryFile);
  const module = new WebAssembly.Module(bytes);
  const instance = new WebAssembly.Instance(module, imports);
  receive(instance, module);
  return instance.exports;
};
