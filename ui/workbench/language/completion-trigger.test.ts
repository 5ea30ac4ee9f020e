import { describe, expect, it } from 'vitest';
import { completionTrigger, typedPrefix } from './completion-trigger';

describe('when the completion list may open', () => {
  it.each([
    // [text before the cursor, highlighting class there, asked with Ctrl+Space, trigger]
    ['PRINT "HELLO"', 'string_cbs', false, null],
    ['PRINT "HEL', 'string_cbs', false, null],
    ['PRINT "HEL', '', false, null],
    ["x = 1 ' note", 'comment_cbs', false, null],
    ['/* Plo', 'comment_cbs', false, null],
    ['PRINT ', '', false, null],
    ['PRINT ', '', true, 'word'],
    ['Plo', 'identifier_cbs', false, 'word'],
    ['x = s$', 'identifier_cbs', false, 'word'],
    ['@', 'annotation_cbs', false, 'word'],
    ['x = 12', 'number_cbs', false, null],
    ['@INCLUDE "', 'string_cbs', false, 'include'],
    ['@include "lib/g', 'string_cbs', false, 'include'],
    ['@OPTION TARGET ', '', false, 'option'],
  ] as const)('%j (%s, explicit %s): %s', (before, tokenClass, explicit, trigger) => {
    expect(completionTrigger(before, tokenClass, explicit)).toBe(trigger);
  });

  it('lets Enter take a choice only over a typed prefix', () => {
    expect(typedPrefix('PRINT Plo')).toBe('Plo');
    expect(typedPrefix('PRINT "HELLO"')).toBe('');
    expect(typedPrefix('PRINT ')).toBe('');
    expect(typedPrefix('@INCLUDE "')).toBe('');
    expect(typedPrefix('@INCLUDE "li')).toBe('li');
  });
});
