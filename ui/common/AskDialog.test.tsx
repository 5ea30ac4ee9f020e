// @vitest-environment jsdom
// The workbench's question dialog as the user drives it: the buttons, Enter and Escape, the
// focus kept inside, and questions asked while one is showing.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { AskDialog } from './AskDialog';
import { askConfirm, askSaveChoice, askText } from './ask-dialog';

afterEach(cleanup);

const buttons = () => within(screen.getByRole('alertdialog')).getAllByRole('button').map((button) => button.textContent);
const key = (name: string, init: object = {}) => fireEvent.keyDown(document.activeElement ?? document.body, { key: name, ...init });

describe('the question dialog', () => {
  it('offers Save, Don\'t Save and Cancel, starts on Save, and keeps Tab inside', async () => {
    const outside = document.createElement('button');
    document.body.append(outside);
    outside.focus();
    render(<AskDialog />);
    let answer: Promise<string>;
    act(() => void (answer = askSaveChoice('song has unsaved changes.')));
    expect(screen.getByRole('alertdialog').textContent).toContain('song has unsaved changes.');
    expect(buttons()).toEqual(["Don't Save", 'Cancel', 'Save']);
    expect(document.activeElement?.textContent).toBe('Save');
    key('Tab');
    expect(document.activeElement?.textContent).toBe("Don't Save");
    key('Tab', { shiftKey: true });
    key('Tab', { shiftKey: true });
    expect(document.activeElement?.textContent).toBe('Cancel');
    act(() => key('Enter'));
    expect(await answer!).toBe('cancel');
    expect(screen.queryByRole('alertdialog')).toBeNull();
    // The focus goes back where it was before the question.
    expect(document.activeElement).toBe(outside);
    outside.remove();
  });

  it.each([
    ['Enter', true],
    ['Escape', false],
  ])('answers a verb question with %s', async (pressed, expected) => {
    render(<AskDialog />);
    let answer: Promise<boolean>;
    act(() => void (answer = askConfirm('Move b.cbs to the Trash?', 'Delete')));
    expect(buttons()).toEqual(['Cancel', 'Delete']);
    act(() => key(pressed));
    expect(await answer!).toBe(expected);
  });

  it('asks for a line of text, and Escape gives null', async () => {
    render(<AskDialog />);
    let typed: Promise<string | null>;
    act(() => void (typed = askText('Rename asset', 'ship.c64sprite.json', 'Rename')));
    const field = screen.getByRole('textbox') as HTMLInputElement;
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: 'boat.c64sprite.json' } });
    act(() => key('Enter'));
    expect(await typed!).toBe('boat.c64sprite.json');
    act(() => void (typed = askText('Rename asset', 'x', 'Rename')));
    act(() => key('Escape'));
    expect(await typed!).toBeNull();
  });

  it('shows a second question only after the first is answered', async () => {
    render(<AskDialog />);
    let first: Promise<boolean>;
    let second: Promise<boolean>;
    act(() => {
      first = askConfirm('First?', 'Reload');
      second = askConfirm('Second?', 'Delete');
    });
    expect(screen.getAllByRole('alertdialog')).toHaveLength(1);
    expect(screen.getByRole('alertdialog').textContent).toContain('First?');
    act(() => fireEvent.click(screen.getByText('Reload')));
    expect(await first!).toBe(true);
    expect(screen.getByRole('alertdialog').textContent).toContain('Second?');
    act(() => fireEvent.click(screen.getByText('Cancel')));
    expect(await second!).toBe(false);
  });
});
