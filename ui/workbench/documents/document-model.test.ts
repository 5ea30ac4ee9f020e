import { describe, expect, it } from 'vitest';
import {
  activeAfterRemoval,
  documentIdForPath,
  editorLanguageFor,
  fileDocument,
  findDocument,
  isDirty,
  modelAddress,
  neighbourTab,
  nextUntitledName,
  relativePathIn,
  sameDocumentId,
  samePath,
  tabTooltip,
  typeBadge,
  type Document,
} from './document-model';

const doc = (id: string, extra: Partial<Document> = {}): Document => ({
  id,
  path: null,
  name: id,
  content: '',
  savedContent: '',
  ...extra,
});

describe('document identity', () => {
  it('builds ids from paths with forward slashes', () => {
    expect(documentIdForPath('C:\\Games\\src\\main.cbs')).toBe('file:C:/Games/src/main.cbs');
    expect(documentIdForPath('/home/ann/main.cbs')).toBe('file:/home/ann/main.cbs');
  });

  it.each([
    ['C:\\Games\\X.glimby', 'c:/games/x.glimby', true],
    ['\\\\Server\\Games\\X.cbs', '//server/games/x.cbs', true],
    ['/home/ann//src/a.cbs', '/home/ann/src/a.cbs', true],
    ['/home/ann/src/README.md', '/home/ann/src/Readme.md', false],
    ['/home/ann/src/A.cbs', '/home/ann/src/a.cbs', false],
    ['/home/ann/src/a.cbs', '/home/ann/src/a.cbi', false],
    ['/home/ann/a.cbs', '/home/bob/a.cbs', false],
  ])('compares %s and %s: separators never matter, case only on Windows', (a, b, same) => {
    expect(samePath(a, b)).toBe(same);
    expect(sameDocumentId(documentIdForPath(a), documentIdForPath(b))).toBe(same);
  });

  it('finds a document by its id, folding case only for Windows paths', () => {
    const documents = [doc('file:C:/Games/Main.cbs'), doc('file:/home/ann/README.md'), doc('file:/home/ann/Readme.md')];
    expect(findDocument(documents, documentIdForPath('c:\\games\\main.cbs'))?.id).toBe('file:C:/Games/Main.cbs');
    expect(findDocument(documents, 'file:C:/Games/other.cbs')).toBeUndefined();
    expect(findDocument(documents, 'file:/home/ann/Readme.md')?.id).toBe('file:/home/ann/Readme.md');
    expect(findDocument(documents, 'file:/home/ann/README.md')?.id).toBe('file:/home/ann/README.md');
    expect(findDocument(documents, 'file:/home/ann/readme.md')).toBeUndefined();
  });

  it('is dirty exactly when the text differs from the saved text', () => {
    const document = fileDocument('/p/a.cbs', 'print 1\n');
    expect(isDirty(document)).toBe(false);
    expect(isDirty({ ...document, content: 'print 1\n\n' })).toBe(true);
    expect(isDirty({ ...document, content: 'print 1\n', externalContent: 'x' })).toBe(false);
  });
});

describe('relative paths inside the project folder', () => {
  it.each([
    ['/home/ann/Space/Space.glimby', '/home/ann/Space/src/main.cbs', 'src/main.cbs'],
    ['C:\\Games\\Space\\Space.glimby', 'C:\\Games\\Space\\src\\main.cbs', 'src/main.cbs'],
    ['C:\\Games\\Space\\Space.glimby', 'c:\\games\\space\\SRC\\Main.cbs', 'SRC/Main.cbs'],
    ['/home/ann/Space/Space.glimby', '/home/ann/SpaceRace/main.cbs', undefined],
    ['/home/ann/Space/Space.glimby', '/home/ann/other/main.cbs', undefined],
    [null, '/home/ann/Space/main.cbs', undefined],
  ])('project %s, file %s', (project, path, expected) => {
    expect(relativePathIn(project, path)).toBe(expected);
  });
});

describe('how a document is shown', () => {
  it('addresses its model by encoded id and name', () => {
    expect(modelAddress({ id: 'file:/home/a b/x#1.cbs', name: 'x#1.cbs' })).toBe(
      'glimbystudio://source/file%3A%2Fhome%2Fa%20b%2Fx%231.cbs/x%231.cbs',
    );
  });

  it.each([
    ['game.asm', 'vasm', 'ASM'],
    ['GAME.CBS', 'glimbybasic', 'CB'],
    ['sprites.cbi', 'glimbybasic', 'CI'],
    ['old.bas', 'glimbybasic', 'CB'],
    ['notes.md', 'markdown', 'TXT'],
    ['sprites.c64sprite.json', 'json', 'TXT'],
    ['Makefile', 'plaintext', 'TXT'],
  ])('%s: language %s, badge %s', (name, language, badge) => {
    expect(editorLanguageFor(name)).toBe(language);
    expect(typeBadge(name)).toBe(badge);
  });

  it('says in the tooltip what is pending', () => {
    const base = doc('file:/p/a.cbs', { path: '/p/a.cbs', name: 'a.cbs', content: 'x', savedContent: 'x' });
    expect(tabTooltip(base)).toBe('/p/a.cbs');
    expect(tabTooltip({ ...base, content: 'y' })).toBe('/p/a.cbs — unsaved changes');
    expect(tabTooltip({ ...base, content: 'y', externalContent: 'z' })).toBe('/p/a.cbs — changed on disk, unsaved changes');
    expect(tabTooltip(doc('untitled:untitled.cbs', { name: 'untitled.cbs', externalContent: 'z' }))).toBe('untitled.cbs — changed on disk');
  });
});

describe('new file names', () => {
  it('takes the smallest free number, comparing names without case', () => {
    expect(nextUntitledName([])).toBe('untitled.cbs');
    expect(nextUntitledName([{ name: 'Untitled.CBS' }])).toBe('untitled-2.cbs');
    expect(nextUntitledName([{ name: 'untitled.cbs' }, { name: 'untitled-3.cbs' }])).toBe('untitled-2.cbs');
    expect(nextUntitledName([{ name: 'untitled.cbs' }, { name: 'untitled-2.cbs' }])).toBe('untitled-3.cbs');
  });
});

describe('choosing the active tab', () => {
  const list = ['a', 'b', 'c'].map((id) => doc(id));

  it('keeps a surviving active document, else takes the one at its index, else the last', () => {
    expect(activeAfterRemoval(list, [list[0], list[1]], 'b')).toBe('b');
    expect(activeAfterRemoval(list, [list[0], list[2]], 'b')).toBe('c');
    expect(activeAfterRemoval(list, [list[0], list[1]], 'c')).toBe('b');
    expect(activeAfterRemoval(list, [], 'a')).toBeNull();
  });

  it('wraps arrow-key moves along the strip', () => {
    expect(neighbourTab(['a', 'b', 'c'], 'c', 1)).toBe('a');
    expect(neighbourTab(['a', 'b', 'c'], 'a', -1)).toBe('c');
    expect(neighbourTab(['a', 'b', 'c'], 'b', 1)).toBe('c');
  });
});
