// SPDX-License-Identifier: MIT
// The page's side of the window layer (see WebPeers.cpp and
// WebApplication.cpp): the form's panel and its fields, their change events,
// the message box, and the two ways a text crosses (see WebPeers.h).
var TolvaneForms = {
  forms: [],
  fields: [],
  boxes: [],  // boxes waiting for the one on screen

  // Program to page: `length` UTF-16 units at address `at`.
  fromProgram: function (at, length) {
    const units = HEAPU16.subarray(at >> 1, (at >> 1) + length);
    let text = '';
    for (let i = 0; i < units.length; i += 8192) {
      text += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
    }
    return text;
  },
  // Page to program: the text in memory of the program's malloc, its length
  // first; the program frees it. 0 when there is no memory for it.
  toProgram: function (text) {
    const at = _malloc(4 + 2 * text.length);
    if (!at) return 0;
    HEAPU32[at >> 2] = text.length;
    for (let i = 0, u = (at >> 1) + 2; i < text.length; i++) HEAPU16[u + i] = text.charCodeAt(i);
    return at;
  },

  pagePath: function () {
    try { return decodeURIComponent(location.pathname); } catch (e) { return location.pathname; }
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
