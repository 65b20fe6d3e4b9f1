// SPDX-License-Identifier: MIT
// The author's page's own labels, in English and Chinese: everything the page
// says that its program (which speaks for itself, in the language chosen)
// does not.
var TolvaneMakerLabels = {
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
    making: 'Making the files: the answer is sealed once, then each file is stamped and checked\u2026',
    kindLegend: 'Kind of puzzle',
    kindPieces: 'Usual: each of the three pieces is checked on its own. The box opens the moment the answer is typed, but a search can find the answer a piece at a time.',
    kindSealed: 'Sealed: the whole answer is checked as one, slowly on purpose. A search must guess all 15 characters together, at a high price for each guess, and the message stays locked until the puzzle is solved. Solvers wait up to a second for the box.',
    sealedStrength: 'How it resists a search, sealed',
    notMade: 'Not made',
    files: 'Puzzle files',
    everything: 'Download everything to hand out (Tolvane-puzzle.zip)',
    oneByOne: 'Or one by one:',
    bytes: 'bytes',
    try: 'Try the made Tolvane.html',
    fingerprint: 'Your puzzle\'s fingerprint: publish this with your files, so solvers can tell your ' +
      'puzzle\'s files from others\' when they check them:',
    fingerprintChanged: 'This fingerprint is not the one Make showed before: the files changed with ' +
      'what you changed. Publish this one, with these files.',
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
    making: '正在制作文件：先封存一次答案，再逐个写入并检查每个文件……',
    kindLegend: '谜题的种类',
    kindPieces: '通常：三段各自检查。答案一输入完提示框就打开，但搜索可以一段一段地找出答案。',
    kindSealed: '封存：整个答案作为一体检查，故意放慢。搜索必须把 15 个字符一起猜，每猜一次代价很高，消息在谜题解出之前一直锁着。解题者最多要等一秒左右才会看到提示框。',
    sealedStrength: '封存后，它如何抵抗搜索',
    notMade: '未制作',
    files: '谜题文件',
    everything: '下载要发出的全部文件（Tolvane-puzzle.zip）',
    oneByOne: '或逐个下载：',
    bytes: '字节',
    try: '试用做好的 Tolvane.html',
    fingerprint: '谜题的指纹：请与文件一同公布，解题者检查文件时便能分辨出你的谜题：',
    fingerprintChanged: '这个指纹与上次“生成”显示的不同：你改了内容，文件也随之改变。请公布这个指纹，连同这些文件。',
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
