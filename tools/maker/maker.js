// SPDX-License-Identifier: MIT
// The author's page: the answer goes from its field into this page's program
// (Maker.cpp) and nowhere else: no network, no storage, no address, no log.
// The program's results come back through the bridge
// (library_tolvane_maker.js) as MakerBridge.result.
// What the program says about an answer comes from the program, in the
// language chosen here; this script holds only the page's own labels.
var TolvaneMaker = (function () {
  const labels = {
    en: {
      title: 'Tolvane puzzle maker',
      language: '中文',
      intro: 'Type your puzzle\'s answer. This page turns it into the files solvers get: ' +
        'Tolvane.exe for Windows and Tolvane.html for any browser. The answer never leaves ' +
        'this page: nothing is sent anywhere and nothing is stored.',
      answerLabel: 'Answer (15 characters)',
      show: 'Show the answer',
      count: (n) => n + ' of 15 characters',
      countsTwice: 'An emoji, and a few rare characters, count as two.',
      captionLabel: 'The puzzle window\'s title',
      messageLabel: 'What the box says when the answer is right',
      words: (n, most) => n + ' of ' + most + ' characters',
      preview: 'What solvers will see:',
      warnings: 'Warnings',
      digests: 'The three digests built into the files (details)',
      strength: 'How long it resists a search',
      make: 'Make the puzzle files',
      notMade: 'Not made',
      files: 'Puzzle files',
      everything: 'Download everything to hand out (Tolvane-puzzle.zip)',
      oneByOne: 'Or one by one:',
      bytes: 'bytes',
      try: 'Try the made Tolvane.html',
      fingerprint: 'Your puzzle\'s fingerprint: publish this with your files, so solvers can tell your ' +
        'puzzle\'s files from others\' when they check them:',
      neverPublish: 'Give solvers these files, with NOTICES.txt, as the licences ask, and ' +
        'SHA256SUMS, so they can check them. Never publish the answer, nor where it can be ' +
        'found: it is the only thing the files do not hold.',
      notes: 'A piece of your answer appears in a file by chance',
      notesWhy: 'This is harmless: the demo build has these characters too, and it was made ' +
        'without knowing your answer, so they tell no one which piece it is or where it begins.',
      measuring: 'Measuring this device\'s speed…',
      inApp: 'This app\'s built-in browser cannot save files. Open this page in your ' +
        'system browser (Chrome, Safari, Firefox or Edge) and make the files there.',
      confirm: ' Make it all the same.',
      checkTitle: 'Check a file',
      checkIntro: 'Were you handed a puzzle\'s files: Tolvane.exe, Tolvane.html, a zip, NOTICES.txt, ' +
        'SHA256SUMS or a package? Open or drop them here, all at once, to learn whether they are ' +
        'Tolvane, with nothing changed but the puzzle\'s digests. The files are only read, here: ' +
        'nothing is uploaded, stored or run.',
      checkPick: 'Choose or drop files',
      details: 'Details',
      digestsAre: 'Its puzzle\'s digests: ',
      demo: 'These are the demo puzzle\'s own digests.',
      captionIs: 'Its window\'s title: ',
      messageIs: 'Its message for the right answer: ',
    },
    zh: {
      title: 'Tolvane 谜题制作',
      language: 'English',
      intro: '输入谜题的答案。本页面把它做成解题者拿到的文件：Windows 用的 Tolvane.exe 和' +
        '任何浏览器都能打开的 Tolvane.html。答案不会离开本页面：不发送到任何地方，也不保存。',
      answerLabel: '答案（15 个字符）',
      show: '显示答案',
      count: (n) => n + ' / 15 个字符',
      countsTwice: '表情符号和少数生僻字算两个字符。',
      captionLabel: '谜题窗口的标题',
      messageLabel: '答对时对话框显示的话',
      words: (n, most) => n + ' / ' + most + ' 个字符',
      preview: '解题者会看到：',
      warnings: '警告',
      digests: '写入文件的三个摘要（详情）',
      strength: '能抵挡搜索多久',
      make: '制作谜题文件',
      notMade: '未制作',
      files: '谜题文件',
      everything: '下载要发出的全部文件（Tolvane-puzzle.zip）',
      oneByOne: '或逐个下载：',
      bytes: '字节',
      try: '试用做好的 Tolvane.html',
      fingerprint: '谜题的指纹：请与文件一同公布，解题者检查文件时便能分辨出你的谜题：',
      neverPublish: '把这些文件交给解题者，按许可要求附上 NOTICES.txt，并附上 SHA256SUMS 以便核对。' +
        '切勿公开答案，也不要公开能找到答案的地方：这是文件里唯一没有的东西。',
      notes: '你的答案的一段碰巧出现在文件里',
      notesWhy: '这无妨：演示版本里本来就有这些字符，而演示版本是在不知道你的答案的情况下生成的，' +
        '所以它们不会透露是哪一段，也不会透露从哪里开始。',
      measuring: '正在测量本设备的速度…',
      inApp: '这个应用的内置浏览器无法保存文件。请在系统浏览器（Chrome、Safari、Firefox 或 Edge）' +
        '中打开本页面，再制作文件。',
      confirm: '仍然制作。',
      checkTitle: '检查文件',
      checkIntro: '别人给了你谜题文件（Tolvane.exe、Tolvane.html、zip、NOTICES.txt、SHA256SUMS 或软件包）？' +
        '在这里一次全部打开或拖入，看看它们是不是 Tolvane，除了谜题的摘要之外有没有被改动。' +
        '文件只在这里读取：不上传、不保存，也不运行。',
      checkPick: '选择或拖入文件',
      details: '详情',
      digestsAre: '其谜题的摘要：',
      demo: '这是演示谜题本身的摘要。',
      captionIs: '窗口标题：',
      messageIs: '答对时的消息：',
    },
  };
  // Messaging apps' built-in browsers name themselves so; most cannot save a
  // download made in the page.
  const inAppBrowser = /MicroMessenger|QQ\/|Weibo|FBAN|FBAV|Instagram|Line\//;

  let language = (navigator.languages || [navigator.language]).some((l) => /^zh\b/i.test(l)) ? 'zh' : 'en';
  let rate = 0;  // MD5 per second on one core, once measured
  let room = {captionUnits: 0, messageUnits: 0};  // the words' defaults and room, from the program
  let urls = [];
  const $ = (id) => document.getElementById(id);

  // Calls the program and gives back what it said.
  function ask(call, ...args) {
    call(...args);
    return MakerBridge.result;
  }

  // Copies bytes or a string's UTF-16 units into the program's memory.
  function put(units, bytes) {
    const address = _malloc(Math.max(1, units.length * bytes));
    const view = bytes === 2 ? new Uint16Array(HEAPU8.buffer, address, units.length)
                             : HEAPU8.subarray(address, address + units.length);
    if (units instanceof Uint8Array && bytes === 1) {
      view.set(units);
    } else {
      for (let i = 0; i < units.length; ++i) view[i] = typeof units === 'string' ? units.charCodeAt(i) : units[i];
    }
    return address;
  }
  function putString(s) {
    const bytes = new TextEncoder().encode(s + '\0');
    return put(bytes, 1);
  }
  // The answer's copy is zeroed before its memory goes back: the program's
  // memory is kept for the page's life, and nothing of the answer may stay in it.
  function putAnswer(answer) {
    return {address: put(answer, 2), size: answer.length * 2};
  }
  function freeAnswer(copy) {
    HEAPU8.fill(0, copy.address, copy.address + copy.size);
    _free(copy.address);
  }

  function fill(list, items) {
    list.replaceChildren(...items.map((item) => {
      const li = document.createElement('li');
      li.textContent = item;
      return li;
    }));
  }

  // The bars' log scale: a millisecond to a century of one GPU's time.
  const barFrom = Math.log10(1e-3), barTo = Math.log10(100 * 365.25 * 86400);
  function barWidth(seconds) {
    if (!(seconds > 0)) return 0;
    const share = (Math.log10(seconds) - barFrom) / (barTo - barFrom);
    return Math.round(100 * Math.min(1, Math.max(0.02, share)));
  }

  // A row a piece, then the whole and the verdict; every word from the program.
  function showStrength(strength, l) {
    $('strength-rows').hidden = !strength;
    $('rates').hidden = !strength;
    $('strength-rows').className = strength ? strength.grade : '';
    if (!strength) {
      $('total').textContent = l.measuring;
      $('verdict').textContent = '';
      return;
    }
    $('strength-rows').replaceChildren(...strength.pieces.map((piece) => {
      const row = document.createElement('li');
      const what = document.createElement('span');
      what.className = 'what';
      what.textContent = piece.what;
      const bar = document.createElement('span');
      bar.className = 'bar';
      bar.setAttribute('aria-hidden', 'true');  // the times below say it in words
      const fill = document.createElement('span');
      fill.style.width = barWidth(piece.gpuSeconds) + '%';
      bar.append(fill);
      const times = document.createElement('span');
      times.className = 'times';
      times.textContent = piece.times;
      row.append(what, bar, times);
      return row;
    }));
    $('total').textContent = strength.total;
    const icon = {weak: '\u2717 ', fair: '\u2022 ', strong: '\u2713 '}[strength.grade];
    $('verdict').textContent = icon + strength.verdict;
    $('verdict').className = 'verdict ' + strength.grade;
    $('rates').textContent = strength.note;
  }

  function showLabels() {
    const l = labels[language];
    document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
    document.title = l.title;
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = l[element.dataset.text];
    }
    $('language').textContent = l.language;
    $('language').lang = language === 'zh' ? 'en' : 'zh-CN';
    showWords();
    report();
  }

  // The author's words and what solvers will see of them, as typed.
  function showWords() {
    const l = labels[language];
    $('caption-count').textContent = l.words($('caption').value.length, room.captionUnits);
    $('message-count').textContent = l.words($('message').value.length, room.messageUnits);
    // Past its room a count turns red, as the text would not fit.
    $('caption-count').classList.toggle('over', $('caption').value.length > room.captionUnits);
    $('message-count').classList.toggle('over', $('message').value.length > room.messageUnits);
    $('preview-caption').textContent = $('caption').value;
    $('preview-message').textContent = $('message').value;
  }

  // Files made for other words or another answer are no longer offered.
  function forgetMade() {
    for (const url of urls) URL.revokeObjectURL(url);
    urls = [];
    $('files-part').hidden = true;
    $('faults-part').hidden = true;
    $('single-files').replaceChildren();
    $('everything').removeAttribute('href');
    $('try').removeAttribute('href');
  }

  function report() {
    const answer = $('answer').value;
    const l = labels[language];
    $('count').textContent = l.count(answer.length);
    $('mask').textContent = '\u2022'.repeat(answer.length);
    if (!answer.length) {
      // Nothing made from the answer stays: not its digests, not the
      // program's last result, not the made files.
      $('report').hidden = true;
      $('any-text-part').hidden = true;
      fill($('digests'), []);
      MakerBridge.result = null;
      _maker_forget();
      return;
    }
    const copy = putAnswer(answer);
    const result = ask(_maker_report, copy.address, answer.length, language === 'zh' ? 1 : 0, rate || 1);
    freeAnswer(copy);
    $('report').hidden = false;
    $('refusal').hidden = result.ok;
    $('refusal').textContent = result.refusal;
    $('warnings-part').hidden = !result.ok || !result.warnings.length;
    fill($('warnings'), result.warnings);
    $('digests-part').hidden = !result.ok;
    fill($('digests'), result.digests.map((d, i) => 'TOLVANE_DIGEST' + (i + 1) + ' ' + d));
    showStrength(rate ? result.strength : null, l);
    $('any-text-part').hidden = !result.anyText;
    $('any-text-sentence').textContent = result.anyTextSentence + l.confirm;
  }

  // A template as the page carries it: gzip, then base64. One that does not
  // unpack is empty, and the program refuses it by its SHA-256.
  async function template(id) {
    const element = $(id);
    let bytes = new Uint8Array(0);
    try {
      const packed = Uint8Array.fromBase64 ? Uint8Array.fromBase64(element.textContent.trim())
        : Uint8Array.from(atob(element.textContent.trim()), (c) => c.charCodeAt(0));
      const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
      bytes = new Uint8Array(await new Response(unpacked).arrayBuffer());
    } catch (e) {
      // damaged: stays empty
    }
    return {bytes: bytes, sha256: element.dataset.sha256 || ''};
  }

  // Each Make counts itself on the button once its links are up.
  async function make() {
    const [exe, page, notices] = await Promise.all(['template-exe', 'template-page', 'notices'].map(template));
    forgetMade();
    const answer = $('answer').value, caption = $('caption').value, message = $('message').value;
    const copy = putAnswer(answer);
    const pointers = [put(exe.bytes, 1), put(page.bytes, 1), put(notices.bytes, 1),
                      putString(exe.sha256), putString(page.sha256), put(caption, 2), put(message, 2)];
    const result = ask(_maker_make, copy.address, answer.length, pointers[5], caption.length,
      pointers[6], message.length, pointers[0], exe.bytes.length,
      pointers[1], page.bytes.length, pointers[2], notices.bytes.length, pointers[3], pointers[4],
      language === 'zh' ? 1 : 0, $('any-text').checked ? 1 : 0);
    freeAnswer(copy);
    const files = result.files.map((f) => ({
      name: f.name, blob: new Blob([HEAPU8.slice(f.address, f.address + f.size)],
                                   {type: f.name.endsWith('.html') ? 'text/html' : 'application/octet-stream'}),
    }));
    pointers.forEach(_free);
    const l = labels[language];
    $('faults-part').hidden = result.ok;
    fill($('faults'), result.faults);
    $('files-part').hidden = !result.ok;
    const link = (a, file, text) => {
      a.href = URL.createObjectURL(file.blob);
      urls.push(a.href);
      a.download = file.name;
      a.textContent = text;
      a.dataset.file = file.name;
      return a;
    };
    // The zip is everything to hand out; the single files come under it.
    const zip = files.find((f) => f.name.endsWith('.zip'));
    if (zip) link($('everything'), zip, l.everything);
    $('single-files').replaceChildren(...files.filter((f) => f !== zip).map((file) => {
      const li = document.createElement('li');
      li.append(link(document.createElement('a'), file, file.name),
                ' (' + file.blob.size.toLocaleString('en') + ' ' + l.bytes + ')');
      return li;
    }));
    $('fingerprint').textContent = result.fingerprint;
    const made = files.find((f) => f.name === 'Tolvane.html');
    if (made) {
      $('try').href = URL.createObjectURL(made.blob);
      urls.push($('try').href);
    }
    $('notes-part').hidden = !result.notes.length;
    fill($('notes'), result.notes);
    (result.ok ? $('files') : $('faults')).scrollIntoView({block: 'nearest'});
    $('make').dataset.made = String(Number($('make').dataset.made || 0) + 1);
  }

  // Are the files Tolvane? Each is handed to the program, which opens a zip
  // the page made, holds SHA256SUMS to the files with it, and gives one
  // verdict for them all; each check counts itself on the list.
  const largest = 16 * 1024 * 1024;
  const icons = {genuine: '\u2713', changed: '\u26A0', not: '\u2717', other: '\u2139', unchecked: '\u2139',
                 extra: '\u2022', partly: '!'};
  async function checkFiles(list) {
    const [exe, page, notices] = await Promise.all(['template-exe', 'template-page', 'notices'].map(template));
    for (const file of list) {
      let bytes = new Uint8Array(0), unread = 0;
      if (file.size > largest) {
        unread = 1;
      } else {
        try {
          bytes = new Uint8Array(await file.arrayBuffer());
        } catch (e) {
          unread = 2;
        }
      }
      const pointers = [putString(file.name), put(bytes, 1)];
      _maker_hand(pointers[0], pointers[1], unread === 1 ? file.size : bytes.length, unread);
      pointers.forEach(_free);
    }
    const pointers = [put(exe.bytes, 1), put(page.bytes, 1), put(notices.bytes, 1),
                      putString(exe.sha256), putString(page.sha256)];
    const result = ask(_maker_check, pointers[0], exe.bytes.length, pointers[1], page.bytes.length,
      pointers[2], notices.bytes.length, pointers[3], pointers[4], language === 'zh' ? 1 : 0);
    pointers.forEach(_free);
    showCheck(result);
  }

  function showCheck(result) {
    const l = labels[language];
    const headline = $('headline');
    headline.hidden = false;
    headline.className = headline.dataset.verdict = result.verdict;
    headline.querySelector('strong').textContent = result.headline;
    headline.querySelector('strong').dataset.icon = icons[result.verdict];
    headline.querySelector('p').textContent = result.sentence;
    $('checked').replaceChildren(...result.files.map((row) => {
      const li = document.createElement('li');
      li.dataset.verdict = row.verdict;
      const word = document.createElement('strong');
      word.className = row.verdict;
      word.dataset.icon = icons[row.verdict];
      word.textContent = row.word;
      const lines = [row.name, row.what];
      if (row.digests.length) lines.push(l.digestsAre + row.digests.join(' '));
      if (row.demo) lines.push(l.demo);
      if (row.caption) lines.push(l.captionIs + row.caption, l.messageIs + row.message);
      if (row.note) lines.push(row.note);
      li.append(word, ...lines.map((line) => {
        const p = document.createElement('div');
        p.textContent = line;
        return p;
      }));
      if (row.details) {
        const details = document.createElement('details');
        const summary = document.createElement('summary');
        summary.textContent = l.details;
        details.append(summary, row.details);
        li.append(details);
      }
      return li;
    }));
    $('checked').dataset.count = String(Number($('checked').dataset.count || 0) + 1);
  }

  function start() {
    $('in-app').hidden = !inAppBrowser.test(navigator.userAgent);
    $('answer').addEventListener('input', () => { forgetMade(); report(); });
    for (const id of ['caption', 'message']) {
      $(id).addEventListener('input', () => { forgetMade(); showWords(); });
    }
    room = ask(_maker_default_words);
    $('caption').value = room.caption;
    $('message').value = room.message;
    // Masked by style, not as a password field: browsers offer to save what is
    // typed into one, and sync it. Where the style is missing, dots stand over
    // a field whose own text is transparent.
    if (!CSS.supports('-webkit-text-security', 'disc')) document.documentElement.classList.add('no-text-security');
    $('show').addEventListener('change', () => { $('answer').classList.toggle('masked', !$('show').checked); });
    for (const event of ['copy', 'cut', 'dragstart']) {
      $('answer').addEventListener(event, (e) => { if ($('answer').classList.contains('masked')) e.preventDefault(); });
    }
    $('language').addEventListener('click', () => { language = language === 'zh' ? 'en' : 'zh'; showLabels(); });
    $('make').addEventListener('click', make);
    $('check-files').addEventListener('change', () => checkFiles([...$('check-files').files]));
    $('drop').addEventListener('dragover', (e) => { e.preventDefault(); $('drop').classList.add('over'); });
    $('drop').addEventListener('dragleave', () => $('drop').classList.remove('over'));
    $('drop').addEventListener('drop', (e) => {
      e.preventDefault();
      $('drop').classList.remove('over');
      checkFiles([...e.dataTransfer.files]);
    });
    showLabels();
    $('answer').focus();
    // A fifth of a second of MD5, after the page is drawn.
    setTimeout(() => { rate = _maker_measure_rate(); report(); }, 50);
  }
  return {start: start};
})();

Module['onRuntimeInitialized'] = TolvaneMaker.start;
