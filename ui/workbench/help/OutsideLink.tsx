// A link that opens in the user's browser, never inside the workbench.
export function OutsideLink({ href }: { href: string }) {
  return (
    <a className="outside-link" href={href} target="_blank" rel="noopener noreferrer">
      {href}
    </a>
  );
}
