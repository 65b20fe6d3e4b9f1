// SPDX-License-Identifier: MIT
// The page's side of the window layer (see WebForms.cpp): the form's panel
// and its fields, their change events, and the message box.
var TolvaneForms = {
  texts: [],  // texts on their way between the program and the page, in order
  forms: [],
  fields: [],
  boxes: [],  // boxes waiting for the one on screen

  offer: function (text) {
    if (typeof text !== 'string') {  // UTF-16 code units
      let s = '';
      for (let i = 0; i < text.length; i += 8192) {
        s += String.fromCharCode.apply(null, text.subarray(i, i + 8192));
      }
      text = s;
    }
    this.texts.push(text);
  },
  get pending() { return this.texts[0]; },
  take: function () { return this.texts.shift(); },

  offerPagePath: function () {
    let path = location.pathname;
    try { path = decodeURIComponent(path); } catch (e) {}
    this.offer(path);
  },

  createForm: function (caption, fontName, width, height, fontPixels) {
    document.title = caption;
    const form = document.createElement('main');
    form.className = 'form';
    form.style.width = width + 'px';
    form.style.height = height + 'px';
    form.style.font = fontPixels + 'px "' + fontName + '", sans-serif';
    form.hidden = true;
    // The caption, as a window's title bar would give it, for screen readers.
    const heading = document.createElement('h1');
    heading.className = 'caption';
    heading.textContent = caption;
    form.append(heading);
    document.body.append(form);
    return this.forms.push(form) - 1;
  },
  showForm: function (id) {
    const form = this.forms[id];
    form.hidden = false;
    if (form.initialFocus) form.initialFocus.focus();
  },

  createField: function (formId, accessibleName, left, top, width, height) {
    const field = document.createElement('input');
    field.type = 'text';
    field.setAttribute('aria-label', accessibleName);
    // Nothing may change what the solver typed.
    field.autocomplete = 'off';
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('autocorrect', 'off');
    field.spellcheck = false;
    Object.assign(field.style, {left: left + 'px', top: top + 'px',
                                width: width + 'px', height: height + 'px'});
    // The program knows the field by its number here, nothing more.
    const id = this.fields.length;
    const changed = () => Module['_tolvane_field_changed'](id);
    // An input method's text counts once committed.
    field.addEventListener('input', (e) => { if (!e.isComposing) changed(); });
    field.addEventListener('compositionend', changed);
    // A pasted text keeps what comes before its first line break, as the
    // Windows edit control does; a text input would drop the breaks instead.
    field.addEventListener('paste', (e) => {
      const text = e.clipboardData.getData('text/plain');
      const lineEnd = text.search(/\r?\n/);
      if (lineEnd < 0) return;
      e.preventDefault();
      field.setRangeText(text.slice(0, lineEnd), field.selectionStart, field.selectionEnd, 'end');
      changed();
    });
    this.forms[formId].append(field);
    this.fields.push(field);
    return id;
  },
  offerText: function (id) { this.offer(this.fields[id].value); },
  setText: function (id, text) {
    const field = this.fields[id];
    field.value = text;
    field.dispatchEvent(new Event('input'));
  },
  // The field that takes the focus when its form is shown.
  setInitialFocus: function (id) {
    const field = this.fields[id];
    field.autofocus = true;
    field.closest('.form').initialFocus = field;
  },

  // One box at a time, modal to the whole page; the next waits its turn.
  showBox: function (title, text, error) {
    if (document.querySelector('dialog[open]')) {
      this.boxes.push([title, text, error]);
      return;
    }
    const returnTo = document.activeElement;
    const box = document.createElement('dialog');
    box.setAttribute('aria-labelledby', 'box-title');
    box.setAttribute('aria-describedby', 'box-text');
    box.innerHTML = '<h1 id="box-title"></h1><div class="body"><p id="box-text"></p></div>' +
                    '<div class="buttons"><button type="button">OK</button></div>';
    box.querySelector('h1').textContent = title;
    const message = box.querySelector('p');
    message.textContent = text;
    // Read aloud in its own language: the success message is Chinese.
    if (/[\u3400-\u9fff\uff01-\uff5e]/.test(text)) message.lang = 'zh-CN';
    if (error) {
      const icon = document.createElement('span');
      icon.className = 'error-icon';
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-label', 'Error');
      box.querySelector('.body').prepend(icon);
    }
    box.querySelector('button').addEventListener('click', () => box.close());
    box.addEventListener('close', () => {
      box.remove();
      if (returnTo && returnTo.focus) returnTo.focus();
      const next = this.boxes.shift();
      if (next) this.showBox(next[0], next[1], next[2]);
    });
    document.body.append(box);
    box.showModal();
    box.querySelector('button').focus();
  },
};

// The program is in this page as base64 (wasmBinaryFile, a data: URL):
// decoded and compiled here and now, rather than fetched and compiled in the
// background, which takes turns through the network stack and the task queue
// before the field is ready. It is small enough to compile at once. The
// browser's own base64 decoder, where there is one, is some 20 times faster.
Module['instantiateWasm'] = function (imports, receive) {
  const base64 = wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1);
  const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64)
                                      : tryParseAsDataURI(wasmBinaryFile);
  const module = new WebAssembly.Module(bytes);
  const instance = new WebAssembly.Instance(module, imports);
  receive(instance, module);
  return instance.exports;
};
